// `busgame --headless --autopilot` on the real menu scene: the autopilot plays from the menu to
// the gameplay scene (a stand-in here) and the run's exit code says whether it got there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/RunProgram.h"
#include "support/TempContentDir.h"

namespace {

using app_test::RunBusgame;
using testing::HasSubstr;
using testing_support::TempContentDir;

// The macro must be a string literal, since it is joined to the path at compile time. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadContent(const std::string& relative) {
  std::ifstream in(BUSGAME_SOURCE_DIR "/content/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct AutopilotCli : testing::Test {
  TempContentDir content, data;
  // The run sees only the files listed here and what a test adds. The gameplay scene is left out
  // so that each test decides whether it exists.
  AutopilotCli() {
    for (const char* file : {"scenes/Menu_Manager.json", "anim/menu_black_screen.json",
                             "anim/menu_turntable.json", "prefabs/bus.json", "materials.json"})
      content.Write(file, ReadContent(file));
  }
  // No --seconds is given: the autopilot ends the run itself, by arriving or by giving up.
  app_test::ProgramResult Run() {
    return RunBusgame({"--headless", "--autopilot", "--scene", "Menu_Manager", "--content",
                       content.path(), "--data-dir", data.path()});
  }
};

TEST_F(AutopilotCli, PlaysFromTheMenuToTheGameplaySceneAndExitsZero) {
  // One object is enough, because the run counts as a success once this scene has started; nothing
  // is driven in it.
  content.Write("scenes/Bus_GameScene.json",
                R"({"scene": "Bus_GameScene", "objects": [{"name": "Level"}]})");
  auto r = Run();
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_THAT(r.output, HasSubstr("Autopilot: tap /Canvas/Profile_Panel/Dialog/NameInput"));
  EXPECT_THAT(r.output, HasSubstr("Autopilot: gameplay scene started: mode 1, level 1, bus 1"));
}

TEST_F(AutopilotCli, ARunThatCannotReachTheGameplaySceneExitsOne) {
  // Bus_GameScene.json was never written, so the wait for the gameplay scene runs out.
  auto r = Run();
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_THAT(r.output, HasSubstr("Autopilot: 'the gameplay scene' did not happen in time"));
}

}  // namespace
