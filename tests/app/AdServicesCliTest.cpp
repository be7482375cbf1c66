// The executable's ad services: --ads-config settings reach the sandbox, the analytics log is
// written to the data dir, and `busgame analytics` reports it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RunProgram.h"
#include "support/TempContentDir.h"

namespace {

using app_test::RunBusgame;
using testing::HasSubstr;
using testing_support::TempContentDir;

// The facade and manager without unit lists: only the app-open ad, shown at start-up.
constexpr const char* kScene = R"({"scene": "Ads", "objects": [
  {"name": "Ads", "components": [
    {"type": "AdsController", "fields": {"_mainAdsManager": "/Ads:MainAdsManager",
      "_LoadingAdStuff._Timer_Panel": "/Ads/Panel", "BlackBackgroundImage": "/Ads/Cover"}},
    {"type": "MainAdsManager", "fields": {
      "_consentController": "/Ads:MobileAdsConsentController", "CanShowAppOpenAtStartup": true}},
    {"type": "MobileAdsConsentController"},
    {"type": "AnalyticsInitializer"}, {"type": "AnalyticsHandler"}],
   "children": [{"name": "Panel"}, {"name": "Cover", "active": false}]}]})";

// gtest builds a new fixture for each test, so an event log grows only across the runs inside one
// test, which share its data directory. The scene goes to the content directory and the ad
// settings to the data directory, next to the log.
struct AdServicesCli : testing::Test {
  TempContentDir content, data;
  void SetUp() override { content.Write("scenes/Ads.json", kScene); }
};

TEST_F(AdServicesCli, APaidAppOpenAdReachesTheLogAndItsReport) {
  // The amount is in micros, millionths of the currency unit: 5000000000 is 5000 USD. It is also
  // above 4294967295, so it comes through the log and the report intact only if no step squeezes
  // it into 32 bits.
  data.Write("ads.json", R"({"appOpen": {"latency": 0.5,
      "revenue": {"currencyCode": "USD", "valueMicros": 5000000000}}})");
  // Asked before any run, the report has to fail and name the directory it searched. The directory
  // already holds ads.json, so it is the log that is missing, not the directory.
  auto missing = RunBusgame({"analytics", "--data-dir", data.path()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_THAT(missing.output, HasSubstr("no analytics event log at " + data.path()));

  // Three seconds leave the ad, which takes 0.5 s to load, time to show at start-up and report its
  // revenue.
  auto run =
      RunBusgame({"--headless", "--content", content.path(), "--data-dir", data.path(), "--scene",
                  "Ads", "--seconds", "3", "--ads-config", data.path() + "/ads.json"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto report = RunBusgame({"analytics", "--data-dir", data.path()});
  EXPECT_EQ(report.exitCode, 0) << report.output;
  // One paid ad, with its amount still in micros rather than turned into 5000. The column spacing
  // is part of the match, so a change to the report's layout breaks this line.
  EXPECT_THAT(report.output, HasSubstr("  AppOpen  USD                 1      5000000000"));
}

// Runs appended to one event log stay apart: each run is a session of its own, numbered after
// the last one in the log, with its start on the wall clock.
TEST_F(AdServicesCli, TwoRunsIntoOneDataDirShowAsTwoSessions) {
  data.Write("ads.json", R"({"appOpen": {"latency": 0.5}})");
  for (int run = 0; run < 2; ++run) {
    auto r =
        RunBusgame({"--headless", "--content", content.path(), "--data-dir", data.path(), "--scene",
                    "Ads", "--seconds", "3", "--ads-config", data.path() + "/ads.json"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  auto report = RunBusgame({"analytics", "--data-dir", data.path()});
  ASSERT_EQ(report.exitCode, 0) << report.output;
  EXPECT_THAT(report.output, HasSubstr("== Totals (2 sessions)"));
  // The start time differs on every run, so only its shape is checked: a date, T, a time and Z.
  EXPECT_THAT(report.output, testing::ContainsRegex("== Session 1, started 20[0-9-]+T[0-9:]+Z"));
  EXPECT_THAT(report.output, HasSubstr("== Session 2, started "));
  EXPECT_THAT(report.output, HasSubstr("AppOpen: sandbox-app-open-test"));
  // Only one day heading is looked for, so two runs on either side of midnight pass too.
  auto byDay = RunBusgame({"analytics", "--data-dir", data.path(), "--by", "day"});
  ASSERT_EQ(byDay.exitCode, 0) << byDay.output;
  EXPECT_THAT(byDay.output, testing::ContainsRegex("== Day 20[0-9][0-9]-[0-9][0-9]-[0-9][0-9]"));

  // Each case fails for its own reason: a run option given to the report, a period it does not
  // know, and a report option given to a run. Exit code 2 marks a wrong command line, as opposed
  // to 1 for a command that was understood but failed.
  for (const auto& wrong : std::vector<std::vector<std::string>>{
           {"analytics", "--data-dir", data.path(), "--autopilot"},
           {"analytics", "--by", "week"},
           {"--headless", "--by", "day"}}) {
    auto r = RunBusgame(wrong);
    EXPECT_EQ(r.exitCode, 2) << wrong.back();
    EXPECT_THAT(r.output, HasSubstr("usage: busgame"));
  }
}

TEST_F(AdServicesCli, ABadSettingsFileIsNamedAndEndsTheRun) {
  // A word where a number belongs. The command line itself is well formed, so the exit code is 1,
  // and the message has to name both the file and the key.
  data.Write("ads.json", R"({"appOpen": {"fillRate": "most"}})");
  auto r = RunBusgame({"--headless", "--content", content.path(), "--data-dir", data.path(),
                       "--scene", "Ads", "--ads-config", data.path() + "/ads.json"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_THAT(r.output, HasSubstr("ads.json"));
  EXPECT_THAT(r.output, HasSubstr("fillRate"));
}

}  // namespace
