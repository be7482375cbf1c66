// `busgame --screenshot FILE --autopilot [--mode M --level L] --frames N`: offscreen, the level
// pilot plays the level while the frames are drawn, and frame N of its run is written; a level
// it cannot drive fails the run instead of writing a picture of nothing happening.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/LevelWithoutRoute.h"
#include "app/RunProgram.h"
#include "support/TempContentDir.h"

namespace {

using app_test::RunBusgame;
using testing::HasSubstr;
using testing_support::TempContentDir;

// The GL driver's own allocations outlive the run; the sanitizer's leak report would fail it.
class AutopilotScreenshot : public testing::Test {
 protected:
  void SetUp() override { setenv("ASAN_OPTIONS", "detect_leaks=0", 1); }
};

// Without --mode the pilot takes level 1-1, started directly, from the first frame (drawing is
// slow under the sanitizers, so the run is short: the pilot has the level and watches its opening
// cut scene).
TEST_F(AutopilotScreenshot, CapturesFrameNOfTheAutopilotsRun) {
  TempContentDir data;
  const std::string shot = data.path() + "/cut-scene.png";
  const auto r = RunBusgame({"--screenshot", shot, "--autopilot", "--frames", "90",
                             "--render-scale", "25", "--data-dir", data.path()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_THAT(r.output, HasSubstr("Autopilot: mode 1 level 1\n"));
  EXPECT_THAT(r.output, HasSubstr("Autopilot: cut scene\n"));
  EXPECT_THAT(r.output, HasSubstr("[t=1.50] screenshot saved: " + shot));
  EXPECT_TRUE(std::filesystem::is_regular_file(shot));
}

TEST_F(AutopilotScreenshot, ALevelItCannotDriveFailsTheRun) {
  TempContentDir content, data;
  app_test::WriteLevelWithoutRoute(content);
  const auto r = RunBusgame({"--screenshot", data.path() + "/shot.png", "--autopilot", "--mode",
                             "1", "--level", "1", "--frames", "600", "--content", content.path(),
                             "--data-dir", data.path()});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_THAT(r.output, HasSubstr("/Level1 has no AutopilotRoute to drive"));
}

}  // namespace
