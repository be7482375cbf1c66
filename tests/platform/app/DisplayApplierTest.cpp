#include "platform/app/DisplayApplier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/DisplaySettings.h"
#include "support/DisplayRecorder.h"
#include "support/World.h"

namespace engine {
namespace {

using Calls = std::vector<std::string>;
using testing_support::DisplayRecorder;

// Frames of the engine, each followed by the applier's look, as the window loop runs them.
struct Loop {
  explicit Loop(bool openedFullscreen = false, float openedScale = 0)
      : display(openedFullscreen), applier(display, openedScale) {}
  Calls Frame() {
    world.Frames(1);
    applier.Apply(&world.store());
    return display.TakeCalls();
  }

  testing_support::World world;
  DisplayRecorder display;
  DisplayApplier applier;
};

// At the start the display gets vsync, and fullscreen and the render scale where the settings
// differ from what it opened with; later looks hand over only what changed, in a fixed order.
TEST(DisplayApplier, GivesTheDisplayTheSettingsAtStartAndEachChangeOnce) {
  struct Case {
    const char* name;
    bool fullscreen, vsync;
    float renderScale;
    int targetFrameRate;
    bool openedFullscreen;
    float openedScale;
    Calls first;
  };
  const Case cases[] = {
      {"defaults", false, true, 0, 0, false, 0, {"vsync 1"}},
      {"saved fullscreen, 75 %",
       true,
       true,
       0.75f,
       0,
       false,
       0,
       {"fullscreen 1", "renderScale 0.75", "vsync 1"}},
      {"opened as the settings ask", true, false, 0.5f, 0, true, 0.5f, {"vsync 0"}},
      {"a frame rate paces it", false, true, 0, 30, false, 0, {"vsync 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loop loop(c.openedFullscreen, c.openedScale);
    DisplaySettings::fullscreen = c.fullscreen;
    DisplaySettings::vsync = c.vsync;
    DisplaySettings::renderScale = c.renderScale;
    Application::targetFrameRate = c.targetFrameRate;
    EXPECT_EQ(loop.Frame(), c.first);
    EXPECT_EQ(loop.Frame(), Calls{});
    Application::targetFrameRate = 0;
  }
  Loop loop;
  loop.Frame();
  DisplaySettings::vsync = false;
  DisplaySettings::renderScale = 1;
  DisplaySettings::fullscreen = true;
  EXPECT_EQ(loop.Frame(), (Calls{"fullscreen 1", "renderScale 1", "vsync 0"}));
  DisplaySettings::renderScaleForRun = 0.5f;  // the command line's, for this run
  EXPECT_EQ(loop.Frame(), Calls{"renderScale 0.5"});
  DisplaySettings::fullscreen = false;
  EXPECT_EQ(loop.Frame(), Calls{"fullscreen 0"});
  EXPECT_EQ(loop.Frame(), Calls{});
}

// F11 switches the window itself: the setting follows and is saved in that frame, with no call
// back to the display, and a later change of the setting still reaches it.
TEST(DisplayApplier, KeepsAndSavesTheDisplaysOwnSwitch) {
  Loop loop;
  loop.Frame();
  loop.display.SwitchByItsKeys();
  EXPECT_EQ(loop.Frame(), Calls{});
  EXPECT_TRUE(DisplaySettings::fullscreen);
  EXPECT_EQ(loop.world.store().GetInt(DisplaySettings::kFullscreenKey), 1);
  loop.display.SwitchByItsKeys();
  EXPECT_EQ(loop.Frame(), Calls{});
  EXPECT_FALSE(DisplaySettings::fullscreen);
  EXPECT_EQ(loop.world.store().GetInt(DisplaySettings::kFullscreenKey), 0);
  DisplaySettings::fullscreen = true;
  EXPECT_EQ(loop.Frame(), Calls{"fullscreen 1"});
}

}  // namespace
}  // namespace engine
