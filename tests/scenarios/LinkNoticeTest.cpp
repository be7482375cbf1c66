// The menu's links on the real content when the desktop cannot open them: the tap says so on
// screen for a while instead of doing nothing the player can see. The link goes to the opener as
// one argument, never through a shell.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "frontend/LinkNotice.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenarios/GameScene.h"
#include "support/TempContentDir.h"
#include "support/World.h"

namespace {

using engine::Application;
using testing_support::World;

// A desktop to open links on (headless runs only log them), and the PATH the opener is looked up
// in, for the length of a test.
struct Desktop {
  explicit Desktop(const std::string& path) : oldPath_(std::getenv("PATH")) {
    setenv("PATH", path.c_str(), 1);
    Application::headless = false;
  }
  ~Desktop() {
    Application::headless = true;
    setenv("PATH", oldPath_.c_str(), 1);
  }

 private:
  std::string oldPath_;
};

engine::Object& At(World& w, const std::string& path) {
  engine::Object* o = w.engine().FindPath(path);
  if (!o) throw std::runtime_error("the menu has no " + path);
  return *o;
}

struct Case {
  const char* what;
  // An opener for the PATH of the test folder: a script's text, or none.
  const char* opener;
  bool stubFails;  // a spawner that cannot start anything instead of the real one
  std::string why;
};

TEST(Links, ThatCannotBeOpenedSaySoOnTheScreen) {
  const Case cases[] = {
      {"the opener cannot be started", nullptr, true, "could not be started"},
      {"no xdg-open on the PATH", nullptr, false, "could not be started"},
      {"xdg-open finds no browser", "#!/bin/sh\nexit 3\n", false, "ended with status 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing_support::TempContentDir bin(testing_support::TempContentDir::Use::Programs);
    std::vector<std::string> opened;
    if (c.opener) {
      const std::string script = bin.path() + "/xdg-open";
      std::ofstream(script) << c.opener;
      ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    }
    World w;
    Desktop desktop(bin.path());
    if (c.stubFails)
      Application::SetSpawner([&](const std::vector<std::string>& argv) {
        opened = argv;
        return false;
      });
    w.store().SetString("name", "Pat");
    w.UseContent(scenarios::ContentDir());
    w.LoadScene("Menu_Manager");
    w.Frames(2);
    engine::Object& box = At(w, "/Canvas/LinkNotice/Box");
    EXPECT_FALSE(box.activeSelf());

    At(w, "/Canvas/mainMenuPanel/RateUsButton").RequireComponent<engine::Button>().Click();
    // The opener's end is seen off the main thread, however long the machine takes to run it;
    // the next frame tells the player.
    Application::WaitForOpeners();
    ASSERT_TRUE(w.RunUntil([&] { return box.activeSelf(); }, 2));
    const std::string said =
        At(w, "/Canvas/LinkNotice/Box/Text").RequireComponent<engine::Text>().text;
    EXPECT_NE(said.find("The link could not be opened"), std::string::npos) << said;
    EXPECT_NE(said.find(c.why), std::string::npos) << said;
    EXPECT_NE(said.find("https://busgame.example/store/bus-driver"), std::string::npos) << said;
    if (c.stubFails) {
      EXPECT_EQ(opened,
                (std::vector<std::string>{"xdg-open", "https://busgame.example/store/bus-driver"}));
    }

    w.RunRealtime(LinkNotice::kSeconds - 1);
    EXPECT_TRUE(box.activeSelf()) << "it stays long enough to read";
    w.RunRealtime(1.5);
    EXPECT_FALSE(box.activeSelf());
  }
}

}  // namespace
