// The window loop: a screenshot run draws offscreen with a fixed step and writes the last
// frame; a played run ends when the game quits or the process gets SIGTERM, and keeps the
// player's key bindings in their file.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/Application.h"
#include "platform/backends/WindowFixture.h"
#include "platform/backends/sdl_gl/WindowLoop.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace engine::window_test {
namespace {

using sdl_gl::WindowLoop;
using sdl_gl::WindowLoopOptions;

// Does something to the app at a given frame, as game code would.
class AtFrame : public Behaviour {
 public:
  long frame = 0;
  std::function<void()> action;
  void Update() override {
    if (Time::frameCount == frame) action();
  }
};

class Loop : public ::testing::Test {
 protected:
  Loop() {
    WindowEnvironment::Release();  // the loop opens its own window
    Object& canvas = world.Create("Canvas");
    canvas.AddComponent<Canvas>();
    Object& panel = world.Create("Panel", &canvas);
    auto& r = panel.AddComponent<UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {0.5f, 1};
    r.sizeDelta = {0, 0};
    panel.AddComponent<Image>().color = {0.2f, 0.6f, 1.0f, 1};
  }
  ~Loop() override { std::filesystem::remove_all(dir); }
  void At(long frame, std::function<void()> action) {
    AtFrame& a = world.Spawn<AtFrame>("At" + std::to_string(frame));
    a.frame = frame;
    a.action = std::move(action);
  }
  WindowLoopOptions Options() {
    WindowLoopOptions o;
    o.contentDir = WindowEnvironment::ContentDir();
    o.dataDir = dir + "/data";
    o.bindingsPath = dir + "/config/bindings.json";
    return o;
  }

  const std::string dir = WindowEnvironment::ContentDir() + "/loop";
  testing_support::World world;
};

TEST_F(Loop, AScreenshotRunWritesTheLastFrameAsPng) {
  WindowLoopOptions o = Options();
  o.screenshot = dir + "/shots/menu.png";
  o.frames = 5;
  ASSERT_EQ(WindowLoop(o).Run(world.engine()), 0);
  EXPECT_EQ(Time::frameCount, 5);
  int w = 0, h = 0, n = 0;
  unsigned char* png = stbi_load(o.screenshot.c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, o.width);
  EXPECT_EQ(h, o.height);
  auto at = [&](int x, int y) {  // y from the top, as the file stores rows
    const unsigned char* p = png + (static_cast<std::size_t>(y) * w + x) * 4;
    return glm::u8vec4(p[0], p[1], p[2], p[3]);
  };
  EXPECT_TRUE(ColorNear(at(10, 10), {0.2f, 0.6f, 1.0f, 1})) << "the panel's half";
  EXPECT_TRUE(ColorNear(at(w - 10, 10), {0, 0, 0, 1})) << "no camera: black";
  stbi_image_free(png);
  EXPECT_TRUE(world.log().Contains("screenshot saved: " + o.screenshot));
  EXPECT_FALSE(std::filesystem::exists(o.bindingsPath))
      << "a screenshot run leaves the config alone";
}

TEST_F(Loop, AScreenshotRunStopsAfterItsGameTime) {
  WindowLoopOptions o = Options();
  o.screenshot = dir + "/timed.png";
  o.seconds = 0.5;
  ASSERT_EQ(WindowLoop(o).Run(world.engine()), 0);
  EXPECT_EQ(Time::frameCount, 30) << "0.5 s of 1/60 s steps";
}

TEST_F(Loop, AScreenshotThatCannotBeWrittenFailsTheRun) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/file") << "x";
  // A path below a file cannot be opened; /dev/full opens, and every write to it fails as on a
  // full disk.
  for (const std::string& path : {dir + "/file/shot.png", std::string("/dev/full")}) {
    SCOPED_TRACE(path);
    world.log().Clear();
    WindowLoopOptions o = Options();
    o.screenshot = path;
    o.frames = 1;
    EXPECT_EQ(WindowLoop(o).Run(world.engine()), 1);
    EXPECT_TRUE(world.log().Contains("error: screenshot: cannot write " + o.screenshot));
    EXPECT_FALSE(world.log().Contains("screenshot saved"));
  }
}

TEST_F(Loop, TheGameQuittingEndsTheRun) {
  At(4, [] { Application::Quit(); });
  WindowLoopOptions o = Options();
  o.screenshot = dir + "/quit.png";
  o.frames = 100;
  ASSERT_EQ(WindowLoop(o).Run(world.engine()), 0);
  EXPECT_EQ(Time::frameCount, 4);
}

// A played run (a shown window; offscreen here) ends cleanly on SIGTERM, which SDL turns into
// its quit event, and leaves the process as a headless one again.
TEST_F(Loop, SigtermEndsAPlayedRunCleanly) {
  At(3, [] { std::raise(SIGTERM); });
  WindowLoopOptions o = Options();
  o.frames = 100;
  ASSERT_EQ(WindowLoop(o).Run(world.engine()), 0);
  EXPECT_LE(Time::frameCount, 4);
  EXPECT_TRUE(Application::headless);
}

TEST_F(Loop, APlayedRunWritesTheDefaultBindingsOnceAndReadsThePlayers) {
  WindowLoopOptions o = Options();
  o.frames = 1;
  ASSERT_EQ(WindowLoop(o).Run(world.engine()), 0);
  EXPECT_TRUE(world.log().Contains("key bindings: no file at " + o.bindingsPath));
  EXPECT_TRUE(world.log().Contains("key bindings: wrote the defaults to " + o.bindingsPath));
  std::string error;
  std::ifstream in(o.bindingsPath);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(KeyBindings::FromJson(text, error), KeyBindings::Defaults()) << error;

  std::ofstream(o.bindingsPath) << R"({ "keys": { "horn": "Space" } })";
  ASSERT_EQ(WindowLoop(o).Run(world.engine()), 0);
  EXPECT_EQ(KeyBindings::Current().KeyFor("horn"), Key::Space);
}

}  // namespace
}  // namespace engine::window_test
