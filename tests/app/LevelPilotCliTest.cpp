// `busgame --headless --autopilot --mode M --level L`: the level starts directly (the menu's
// selection set, whatever the saved locks say), the autopilot plays it and the timeline is
// printed; the exit code says whether the level completed. Its presses go through the input
// feed, so --record of its run replays to the same game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/LevelWithoutRoute.h"
#include "app/RunProgram.h"
#include "support/TempContentDir.h"

namespace {

using app_test::RecordedInputs;
using app_test::RunBusgame;
using testing::HasSubstr;
using testing_support::TempContentDir;

// A locked level started directly is a practice run: it plays to its end but stores and pays
// nothing, and one line says so.
TEST(LevelPilotCli, PlaysALockedLevelOfTheRealContentAndExitsZeroWhenItCompletes) {
  TempContentDir data;  // a fresh save: only level 1 of each mode is open
  auto r = RunBusgame(
      {"--headless", "--autopilot", "--mode", "3", "--level", "3", "--data-dir", data.path()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const char* line :
       {"] Autopilot: mode 3 level 3\n", "] Autopilot: cut scene\n",
        "] Autopilot: engine started\n", "] Autopilot: stop Pickup\n", "] Autopilot: boarding\n",
        "] Autopilot: level complete\n",
        "] Practice run: mode 3 level 3 is not open in the save; no progress or coins stored\n"})
    EXPECT_THAT(r.output, HasSubstr(line));
  EXPECT_THAT(r.output, testing::Not(HasSubstr("paid")));
  EXPECT_THAT(r.output, testing::Not(HasSubstr("] Mode 3")));
  EXPECT_THAT(r.output, HasSubstr("Autopilot: mode 3 level 3 complete after"));
  EXPECT_THAT(r.output, testing::Not(HasSubstr("error: ")));
}

// The game's lines of a run, without the autopilot's own.
std::vector<std::string> GameLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.find("] Autopilot: ") == std::string::npos) lines.push_back(line);
  return lines;
}

TEST(LevelPilotCli, ARecordedRunReplaysToTheSameGameWithoutTheAutopilot) {
  TempContentDir played, replayed;  // fresh saves: the completion pays
  const std::string inputs = played.path() + "/run.inputs";
  const auto run = RunBusgame({"--headless", "--autopilot", "--mode", "1", "--level", "1", "--seed",
                               "7", "--record", inputs, "--data-dir", played.path()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_THAT(run.output, HasSubstr("] Mode 1\n"));
  const std::string again = replayed.path() + "/again.inputs";
  const auto replay =
      RunBusgame({"--headless", "--mode", "1", "--level", "1", "--seed", "7", "--replay", inputs,
                  "--record", again, "--data-dir", replayed.path()});
  EXPECT_EQ(replay.exitCode, 0) << replay.output;
  // The level completes at the same moment, with nothing steering it but the recording.
  EXPECT_EQ(GameLines(replay.output), GameLines(run.output));
  EXPECT_EQ(RecordedInputs(again), RecordedInputs(inputs));
}

TEST(LevelPilotCli, ALevelWithoutARouteToDriveExitsOne) {
  TempContentDir content, data;
  app_test::WriteLevelWithoutRoute(content);
  auto r = RunBusgame({"--headless", "--autopilot", "--mode", "1", "--level", "1", "--content",
                       content.path(), "--data-dir", data.path()});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_THAT(r.output, HasSubstr("/Level1 has no AutopilotRoute to drive"));
  EXPECT_THAT(r.output, HasSubstr("Autopilot: mode 1 level 1 failed"));
}

}  // namespace
