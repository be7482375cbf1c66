// `busgame --headless --chaos --seed N --mode M --level L`: the careless player on the real
// content holds every invariant for a handful of seeds and levels (bounded by --seconds, so the
// suite stays quick; `make soak` runs whole levels over many seeds), writes its inputs to
// chaos-<seed>.inputs, and that file replayed from the same save gives the same timeline.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunProgram.h"
#include "platform/store/KeyValueStore.h"
#include "support/TempContentDir.h"

namespace {

using app_test::Finish;
using app_test::ReadLine;
using app_test::RecordedInputs;
using app_test::RunBusgame;
using app_test::RunningProgram;
using app_test::StartProgram;
using testing::HasSubstr;
using testing_support::TempContentDir;

struct Seed {
  int mode, level, seed;
};

class ChaosSeeds : public testing::TestWithParam<Seed> {};

TEST_P(ChaosSeeds, HoldsEveryInvariant) {
  const Seed p = GetParam();
  TempContentDir data;
  const auto r = RunBusgame({"--headless", "--chaos", "--seed", std::to_string(p.seed), "--mode",
                             std::to_string(p.mode), "--level", std::to_string(p.level),
                             "--seconds", "25", "--data-dir", data.path()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_THAT(r.output, HasSubstr("chaos seed " + std::to_string(p.seed) +
                                  ": every invariant held for 25.0"));
}

// Seeds that play the whole 25 s (seed 2 on 1-3 leaves for the menu from the pause panel
// during the opening cut scene and ends well after 14 s).
INSTANTIATE_TEST_SUITE_P(Levels, ChaosSeeds,
                         testing::Values(Seed{1, 1, 1}, Seed{1, 3, 6}, Seed{2, 2, 3},
                                         Seed{3, 4, 4}));

// The game's lines of a run's output, without the chaos player's own.
std::vector<std::string> Timeline(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("chaos seed ", 0) != 0) lines.push_back(line);
  return lines;
}

TEST(ChaosCli, ItsInputsReplayedFromTheSameSaveGiveTheSameTimeline) {
  TempContentDir played, replayed;
  const auto chaos = RunBusgame({"--headless", "--chaos", "--seed", "11", "--mode", "1", "--level",
                                 "2", "--seconds", "30", "--data-dir", played.path()});
  ASSERT_EQ(chaos.exitCode, 0) << chaos.output;
  const std::string inputs = played.path() + "/chaos-11.inputs";
  const std::string again = replayed.path() + "/again.inputs";
  const auto replay =
      RunBusgame({"--headless", "--seed", "11", "--mode", "1", "--level", "2", "--replay", inputs,
                  "--record", again, "--data-dir", replayed.path()});
  EXPECT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_FALSE(Timeline(chaos.output).empty());
  EXPECT_EQ(Timeline(replay.output), Timeline(chaos.output));
  // The same inputs at the same frames, to the same last frame.
  EXPECT_GT(RecordedInputs(inputs).size(), 20u);
  EXPECT_EQ(RecordedInputs(again), RecordedInputs(inputs));
}

TEST(ChaosCli, PlaysOneLevelOrTheCampaign) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless", "--chaos", "--seed", "3"},
        {"--headless", "--chaos", "--campaign", "--mode", "1", "--level", "2"}}) {
    const auto r = RunBusgame(args);
    EXPECT_EQ(r.exitCode, 2) << args.back();
    EXPECT_THAT(r.output, HasSubstr("--chaos plays one level or the campaign"));
  }
}

// The campaign starts at the menu of a fresh save: the menu half takes it to level 1-1, where
// the careless player plays on.
TEST(ChaosCli, TheCampaignGoesFromTheMenuIntoTheFirstLevel) {
  TempContentDir data;
  const auto r = RunBusgame({"--headless", "--chaos", "--campaign", "--seed", "5", "--seconds",
                             "40", "--data-dir", data.path()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_THAT(r.output, HasSubstr("gameplay scene started: mode 1, level 1"));
  EXPECT_THAT(r.output, HasSubstr("chaos seed 5: every invariant held for 40.0"));
  EXPECT_THAT(r.output, HasSubstr("(the campaign)"));
}

// The careless player takes the complete panel's rewarded ad some of the time and then watches
// it to its end. Seed 5 of the campaign completes level 1-1 (1500 coins) and takes the offer:
// with a working network the ad pays once more, exactly once; with a network too slow to have
// an ad ready, or one whose rewarded ads fail to show, the coins stay as the completion left
// them. Every invariant holds in all three.
struct AdNetworkCase {
  const char* name;
  std::string config;  // --ads-config
  int coins;           // after level 1-1
  int rewardedShown;   // rewarded impressions in the analytics log
};

void PrintTo(const AdNetworkCase& c, std::ostream* os) {
  *os << c.name;
}

std::string ShowErrorEverywhere() {
  const std::string error = R"({"showError": {"code": 0, "message": "Internal error."}})";
  return R"({"rewarded": )" + error + R"(, "rewardedInterstitial": )" + error + "}";
}

class ChaosRewardedAd : public testing::TestWithParam<AdNetworkCase> {};

TEST_P(ChaosRewardedAd, IsWatchedAndPaysOnceWhenItPlays) {
  const AdNetworkCase& c = GetParam();
  TempContentDir data;
  data.Write("ads.json", c.config);
  const auto r =
      RunBusgame({"--headless", "--chaos", "--campaign", "--seed", "5", "--seconds", "120",
                  "--ads-config", data.path() + "/ads.json", "--data-dir", data.path()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_THAT(r.output, HasSubstr("chaos seed 5: every invariant held for 120.0"));
  const auto save = engine::KeyValueStore::OpenFile(data.path() + "/save.sqlite3");
  EXPECT_EQ(save->GetInt("levels"), 2) << "level 1-1 was not completed";
  EXPECT_EQ(save->GetInt("coins"), c.coins);
  std::ifstream analytics(data.path() + "/analytics.jsonl");
  int rewarded = 0;
  for (std::string line; std::getline(analytics, line);)
    if (line.find("Formate = Rewarded") != std::string::npos) ++rewarded;
  EXPECT_EQ(rewarded, c.rewardedShown);
}

INSTANTIATE_TEST_SUITE_P(
    Networks, ChaosRewardedAd,
    testing::Values(
        AdNetworkCase{"Working", "{}", 3000, 1},
        AdNetworkCase{"Slow",
                      R"({"rewarded": {"latency": 300}, "rewardedInterstitial": {"latency": 300}})",
                      1500, 0},
        AdNetworkCase{"Failing", ShowErrorEverywhere(), 1500, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Stopped by a signal the run was not checked to its end: it says so, does not claim success,
// and leaves a save the game opens as it is.
TEST(ChaosCli, ARunStoppedByASignalReportsItselfInterrupted) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    TempContentDir data;
    RunningProgram chaos =
        StartProgram(BUSGAME_BINARY, {"--headless", "--chaos", "--seed", "2", "--mode", "1",
                                      "--level", "1", "--data-dir", data.path()});
    // A log line of a frame after the first: the run is playing.
    std::string line;
    do ASSERT_TRUE(ReadLine(chaos, line)) << "it plays and writes its log";
    while (line.rfind("[t=", 0) != 0 || line.rfind("[t=0.00]", 0) == 0);
    kill(chaos.pid, signal);
    const auto r = Finish(chaos);
    EXPECT_EQ(r.exitCode, 128 + signal) << r.output;
    EXPECT_THAT(r.output, HasSubstr("interrupted by signal " + std::to_string(signal)));
    EXPECT_THAT(r.output, testing::Not(HasSubstr("every invariant held")));
    const auto again = RunBusgame({"--headless", "--frames", "5", "--data-dir", data.path()});
    EXPECT_EQ(again.exitCode, 0) << again.output;
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
      EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
          << entry.path();
  }
}

}  // namespace
