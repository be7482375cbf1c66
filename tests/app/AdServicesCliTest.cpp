// The executable's ad services: --ads-config settings reach the sandbox, the analytics log is
// written to the data dir, and `busgame analytics` reports it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

struct AdServicesCli : testing::Test {
  TempContentDir content, data;
  void SetUp() override { content.Write("scenes/Ads.json", kScene); }
};

TEST_F(AdServicesCli, APaidAppOpenAdReachesTheLogAndItsReport) {
  data.Write("ads.json", R"({"appOpen": {"latency": 0.5,
      "revenue": {"currencyCode": "USD", "valueMicros": 5000000000}}})");
  auto missing = RunBusgame({"analytics", "--data-dir", data.path()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_THAT(missing.output, HasSubstr("no analytics event log at " + data.path()));

  auto run =
      RunBusgame({"--headless", "--content", content.path(), "--data-dir", data.path(), "--scene",
                  "Ads", "--seconds", "3", "--ads-config", data.path() + "/ads.json"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto report = RunBusgame({"analytics", "--data-dir", data.path()});
  EXPECT_EQ(report.exitCode, 0) << report.output;
  EXPECT_THAT(report.output, HasSubstr("  AppOpen  USD                 1      5000000000"));
}

TEST_F(AdServicesCli, ABadSettingsFileIsNamedAndEndsTheRun) {
  data.Write("ads.json", R"({"appOpen": {"fillRate": "most"}})");
  auto r = RunBusgame({"--headless", "--content", content.path(), "--data-dir", data.path(),
                       "--scene", "Ads", "--ads-config", data.path() + "/ads.json"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_THAT(r.output, HasSubstr("ads.json"));
  EXPECT_THAT(r.output, HasSubstr("fillRate"));
}

}  // namespace
