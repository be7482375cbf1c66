#include "platform/app/Application.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/Clock.h"
#include "platform/app/SystemInfo.h"
#include "support/TempContentDir.h"
#include "support/World.h"

namespace engine {
namespace {

// Opens links with a stub spawner outside headless mode, and puts headless back afterwards.
class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::headless = false;
    Application::SetSpawner([this](const std::vector<std::string>& argv) {
      spawned.push_back(argv);
      return true;
    });
  }
  void TearDown() override {
    Application::headless = true;
    Application::SetSpawner(nullptr);
  }
  testing_support::World world;
  std::vector<std::vector<std::string>> spawned;
};

TEST_F(OpenUrlTest, OnlyWebLinksAreOpened) {
  const char* refused[] = {
      "",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "ftp://example.com/",
      "mailto:someone@example.com",
      "market://details?id=x",
      "intent://x#Intent;end",
      "http:/example.com",
      "http://",
      "https:///etc/passwd",
      " https://example.com",  // leading space
      "https://example.com/a b",
      "https://example.com/\n--help",
      "https://example.com/\r\nX: y",
      "https://exa\tmple.com",
      "-https://example.com",
      "httpx://example.com",
  };
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    world.log().Clear();
    Application::OpenURL(url);
    EXPECT_TRUE(world.log().Contains("OpenURL refused"));
    EXPECT_FALSE(world.log().Contains("OpenURL: "));
  }
  EXPECT_TRUE(spawned.empty());
  // The refusal line shows control characters escaped, so it stays one line.
  world.log().Clear();
  Application::OpenURL("https://x/\nforged");
  ASSERT_EQ(world.log().Lines().size(), 1u);
  EXPECT_NE(world.log().Lines()[0].find("\\x0a"), std::string::npos);
}

// Whatever the link holds, it reaches xdg-open as one argument and nothing else runs it.
TEST_F(OpenUrlTest, AcceptedLinkIsOneArgumentToXdgOpen) {
  const char* accepted[] = {
      "https://example.com/",
      "HTTP://EXAMPLE.COM/Page",
      "https://example.com/?a=1;rm${IFS}-rf${IFS}~",
      "https://example.com/$(touch${IFS}/tmp/pwned)`id`|&>x'\"",
      "https://play.example.com/store/apps/details?id=com.example.bus&hl=en",
  };
  for (const char* url : accepted) {
    SCOPED_TRACE(url);
    spawned.clear();
    Application::OpenURL(url);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", url}));
    EXPECT_TRUE(world.log().Contains(std::string("OpenURL: ") + url));
  }
}

TEST_F(OpenUrlTest, HeadlessOnlyLogs) {
  Application::headless = true;
  Application::OpenURL("https://example.com/privacy");
  EXPECT_TRUE(spawned.empty());
  EXPECT_TRUE(world.log().Contains("OpenURL: https://example.com/privacy"));
}

TEST(ApplicationTest, QuitIsAFlagThatANewEngineClears) {
  {
    testing_support::World world;
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    Application::targetFrameRate = 30;
    EXPECT_TRUE(Application::quitRequested());
  }
  testing_support::World world;
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(Application::targetFrameRate, 0);
}

// The window's focus changes reach the listeners once per change; a throwing listener is one
// error line and the others still hear; a new engine starts focused with no listeners.
TEST(ApplicationTest, FocusChangesReachTheListenersOncePerChange) {
  std::vector<std::string> heard;
  {
    testing_support::World world;
    Application::AddFocusListener([](bool) { throw std::runtime_error("no pause panel"); });
    const int id =
        Application::AddFocusListener([&](bool f) { heard.push_back(f ? "focus" : "blur"); });
    Application::SetFocused(false);
    Application::SetFocused(false);
    EXPECT_FALSE(Application::isFocused);
    Application::SetFocused(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"blur", "focus"}));
    // The second change's error is identical and within the same second: the log holds it back.
    EXPECT_EQ(world.log().Count("error: focus listener: no pause panel"), 1);
    Application::RemoveFocusListener(id);
    Application::SetFocused(false);
    EXPECT_EQ(heard.size(), 2u);
  }
  testing_support::World world;
  EXPECT_TRUE(Application::isFocused);
  Application::SetFocused(false);
  EXPECT_EQ(heard.size(), 2u) << "the old engine's listeners are gone";
}

TEST(SystemInfoTest, MemoryFromMeminfoOrSetByTests) {
  const testing_support::TempContentDir dir;
  dir.Write("meminfo", "MemFree:    1000 kB\nMemTotal:        2097152 kB\n");
  const std::string path = dir.path() + "/meminfo";
  EXPECT_EQ(SystemInfo::ReadMemInfo(path), 2048);
  EXPECT_EQ(SystemInfo::ReadMemInfo(path + ".missing"), 0);
  testing_support::World world;
  EXPECT_GT(SystemInfo::systemMemorySize(), 0);
  SystemInfo::SetSystemMemorySize(512);
  EXPECT_EQ(SystemInfo::systemMemorySize(), 512);
  testing_support::World next;  // a new engine reads the machine again
  EXPECT_NE(SystemInfo::systemMemorySize(), 512);
}

TEST(ClockTest, PinnedClockMovesOnlyWhenAdvanced) {
  testing_support::World world;
  const Clock::TimePoint t0{std::chrono::hours(1000)};
  Clock::Set(t0);
  world.RunFor(2.0);
  EXPECT_EQ(Clock::Now(), t0);
  Clock::Advance(std::chrono::hours(4));
  EXPECT_EQ(Clock::Now(), t0 + std::chrono::hours(4));
  Clock::UseSystemClock();
  EXPECT_GT(Clock::Now(), t0 + std::chrono::hours(24 * 365));
}

}  // namespace
}  // namespace engine
