// `busgame --headless --replay FILE` feeds a recording's inputs at their frames: with the same
// seed, content and a fresh save the timeline comes out the same, line for line, every time;
// `--record` during that replay writes the same inputs again; a broken recording is refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RunProgram.h"
#include "support/TempContentDir.h"

namespace {

using app_test::RecordedInputs;
using app_test::RunBusgame;
using testing::HasSubstr;
using testing_support::TempContentDir;

// A player who taps Return and the engine key now and then and drives off with the throttle.
std::string PlayerRecording() {
  std::string r = "# busgame input recording\n";
  for (int f = 60; f < 600; f += 120)
    r += std::to_string(f) + " key Return down\n" + std::to_string(f + 3) + " key Return up\n" +
         std::to_string(f + 40) + " key E down\n" + std::to_string(f + 44) + " key E up\n";
  r += "700 focus lost\n710 focus gained\n730 key UpArrow down\n1100 key UpArrow up\n1200 end\n";
  return r;
}

TEST(InputReplayCli, AReplayGivesTheSameTimelineEveryTimeAndRecordsTheSameInputs) {
  TempContentDir files;
  files.Write("player.inputs", PlayerRecording());
  const std::string recording = files.path() + "/player.inputs";
  const std::string again = files.path() + "/again.inputs";
  auto replay = [&](std::vector<std::string> extra) {
    TempContentDir data;  // a fresh save each time
    std::vector<std::string> args = {"--headless", "--mode",     "1",        "--level",
                                     "2",          "--seed",     "7",        "--replay",
                                     recording,    "--data-dir", data.path()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunBusgame(args);
  };
  const auto first = replay({});
  const auto second = replay({"--record", again});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(first.output, second.output);
  // The same inputs at the same frames, and the same end frame: the replay ran to its end.
  EXPECT_EQ(RecordedInputs(again), RecordedInputs(recording));

  // The inputs took effect: without them the level stands at its objective.
  TempContentDir data;
  const auto idle = RunBusgame({"--headless", "--mode", "1", "--level", "2", "--seed", "7",
                                "--frames", "1200", "--data-dir", data.path()});
  EXPECT_NE(idle.output, first.output);
}

TEST(InputReplayCli, ABrokenRecordingIsRefusedWithItsLine) {
  TempContentDir files;
  files.Write("bad.inputs", "# busgame input recording\n10 key Return down\n12 key Retrun up\n");
  // A data dir of its own: the run must not touch the save and log of the account's home.
  const auto r = RunBusgame(
      {"--headless", "--replay", files.path() + "/bad.inputs", "--data-dir", files.path()});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_THAT(r.output, HasSubstr("bad.inputs:3: unknown key 'Retrun'"));
}

}  // namespace
