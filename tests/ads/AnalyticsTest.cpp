// Ad records sent to analytics: dropped until analytics is set up, the texts of the show and
// paid records of each format with the whole 64-bit amount, and a failed dependency check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ads/AdsRig.h"
#include "platform/adsdk/AppStateEventNotifier.h"
#include "platform/analytics/AnalyticsReport.h"
#include "platform/analytics/AnalyticsService.h"

namespace {

using ads_test::AdsRig;
using ads_test::RigOptions;
using ads_test::UnitId;
using engine::ads::AdFormat;
using engine::analytics::AnalyticsEvent;
using engine::analytics::AnalyticsReport;
using engine::analytics::AnalyticsService;
using engine::analytics::DependencyStatus;
using testing_support::World;

using Params = std::map<std::string, std::string>;

// Starts the ads rig in a fresh World, shows ads through the facade or an app-state event, and
// compares the events stored by AnalyticsService with exact texts. The units use their own ids
// rather than the shared test ids, so the id inside a record tells which unit it came from. The
// table of paid cases feeds one parameterised test, which sets the revenue before the start-up,
// shows the ad, lets real time pass and then hands the stored events to AnalyticsReport. The
// remaining tests cover records before set-up, the order of show records and a dependency check
// that fails.
const RigOptions kRealUnits{3, 1, 1, 1, false, true};

// Keeps the recorded order. Matching on a prefix is needed because a paid record carries its
// currency at the end of the name: "adValue.CurrencyCode = " also finds "adValue.CurrencyCode =
// EUR".
std::vector<AnalyticsEvent> Named(const std::string& prefix) {
  std::vector<AnalyticsEvent> out;
  for (const auto& e : AnalyticsService::Get().events())
    if (e.name.starts_with(prefix)) out.push_back(e);
  return out;
}

TEST(AdRecords, AreDroppedUntilAnalyticsIsSetUp) {
  World w;
  AdsRig rig(w, kRealUnits);
  // The latency is set before Start and outlasts the first wait: after 1.5 s the check is still
  // pending, while the banner has already loaded and shown.
  AnalyticsService::Get().settings().checkLatency = 3;
  rig.Start();
  rig.ads.ShowBannerAd_Main(0);
  w.RunRealtime(1.5);
  ASSERT_TRUE(rig.BannerVisible(0));
  EXPECT_FALSE(rig.analytics.isInitialized);
  EXPECT_TRUE(AnalyticsService::Get().events().empty());
  EXPECT_FALSE(w.log().Contains("analytics: events are dropped"))
      << "the game drops them itself, without asking the service";

  // 1.5 + 2 = 3.5 s since the start, past the 3 s check.
  w.RunRealtime(2);
  ASSERT_TRUE(rig.analytics.isInitialized);
  // Banner 1 instead of banner 0, so the unit id in the record proves that it belongs to this show
  // and not to the earlier one.
  rig.ads.ShowBannerAd_Main(1);
  w.RunRealtime(1.1);
  const auto paid = Named("adValue.CurrencyCode = ");
  // Exactly one: what banner 0 earned before the set-up is lost, not queued and sent later.
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].parameters.begin()->second,
            ", Formate = Banner, Banner Ad Id = " + UnitId("banner", 1));
  EXPECT_EQ(paid[0].userProperties.at("sign_up_method"), "Store");
}

// The paid record of each format: currency, the whole amount, the format's label and unit id.
struct PaidCase {
  // Also becomes the end of the test's name, so it must be unique and hold just letters, digits or
  // underscores.
  const char* what;
  AdFormat format;
  std::int64_t micros;
  std::function<void(AdsRig&)> show;
  // The value of the record's single parameter; the amount itself sits in the parameter's key.
  std::string label;
  // The format as AnalyticsReport reads it back out of the label, the text after "Formate = ".
  const char* reportFormat;
};
void PrintTo(const PaidCase& c, std::ostream* os) {
  *os << c.what;
}

// The amounts sit at the edges of narrower types. 2147483647 is the largest that a signed 32-bit
// integer holds; kept in 32 bits, 2^31 would turn negative, 5000000000 would become 705032704 and
// 4294967296 would become 0. INT64_MAX also catches a detour through double, which cannot hold it
// exactly.
const PaidCase kPaid[] = {
    {"Banner", AdFormat::Banner, 2147483647, [](AdsRig& r) { r.ads.ShowBannerAd_Main(1); },
     ", Formate = Banner, Banner Ad Id = " + UnitId("banner", 1), "Banner"},
    {"Interstitial", AdFormat::Interstitial, std::int64_t{1} << 31,
     [](AdsRig& r) { r.ads.ShowInterstitialAd_Main(); },
     ", Formate = Interstitial, Interstitial Ad Id = " + UnitId("interstitial", 0), "Interstitial"},
    {"Rewarded", AdFormat::Rewarded, 5000000000,
     [](AdsRig& r) { r.ads.ShowRewardedAd_Main(nullptr); },
     ", Formate = Rewarded video, Rewarded Ad Id = " + UnitId("rewarded", 0), "Rewarded video"},
    {"RewardedInterstitial", AdFormat::RewardedInterstitial, INT64_MAX,
     [](AdsRig& r) { r.ads.ShowRewardedInterstitialAd_Main(nullptr); },
     ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = " +
         UnitId("rewardedInterstitial", 0),
     "RewardedInterstitial"},
    {"AppOpen", AdFormat::AppOpen, 4294967296,
     [](AdsRig&) { engine::ads::AppStateEventNotifier::Raise(engine::ads::AppState::Foreground); },
     ", Formate = AppOpen, _AppOpen AdId = " + UnitId("appOpen", 0), "AppOpen"},
};

class PaidRecord : public testing::TestWithParam<PaidCase> {};

TEST_P(PaidRecord, CarriesTheWholeAmountAndTheReportReadsItBack) {
  const PaidCase& c = GetParam();
  World w;
  AdsRig rig(w, kRealUnits);
  rig.sandbox().format(c.format).revenue = {engine::ads::AdValue::Precision::Precise, "EUR",
                                            c.micros};
  rig.StartAndLoad();
  c.show(rig);
  // Long enough for a banner to load and show, yet much shorter than a full-screen ad's time on
  // screen, so the paid record must not wait for the close.
  w.RunRealtime(1.5);

  const auto paid = Named("adValue.CurrencyCode = ");
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].name, "adValue.CurrencyCode = EUR");
  // Compares the whole map, so an extra parameter fails too. For the interstitial the key is ",
  // adValue.Value = 2147483648".
  EXPECT_EQ(paid[0].parameters,
            (Params{{", adValue.Value = " + std::to_string(c.micros), c.label}}));
  AnalyticsReport report;
  // Every stored event goes in, not just the paid one, so the single revenue entry below also
  // shows that other records are not counted as revenue.
  for (const auto& e : AnalyticsService::Get().events()) report.Add(e);
  ASSERT_EQ(report.revenue().size(), 1u);
  EXPECT_EQ(report.revenue()[0].format, c.reportFormat);
  EXPECT_EQ(report.revenue()[0].micros, c.micros);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaidRecord, testing::ValuesIn(kPaid),
                         [](const testing::TestParamInfo<PaidCase>& i) {
                           return std::string(i.param.what);
                         });

TEST(AdRecords, ShowRecordsNameTheBannerOrRewardedInterstitialUnit) {
  World w;
  AdsRig rig(w, kRealUnits);
  rig.StartAndLoad();
  rig.ads.ShowBannerAd_Main(1);
  w.RunRealtime(1.1);
  rig.ads.ShowRewardedInterstitialAd_Main(nullptr);  // hides banner 1 for its time on screen
  // Covers the roughly 5 s of the ad and the half second after which the banner returns.
  w.RunRealtime(6);
  ASSERT_TRUE(rig.BannerVisible(1));

  std::vector<Params> shows;
  for (const auto& e : Named("Ad Action = Show")) shows.push_back(e.parameters);
  // The banner's first appearance, straight after loading, leaves no record. Its return does,
  // which is why it comes second and once.
  EXPECT_THAT(shows,
              testing::ElementsAre(
                  Params{{", Ad Type = RewardedInterstitial ",
                          ", RewardedInterstitial Ad Id = " + UnitId("rewardedInterstitial", 0)}},
                  Params{{", Ad Type = Banner ",
                          ", Formate = Banner, Banner Ad Id = " + UnitId("banner", 1)}}));
}

TEST(AdRecords, AFailedDependencyCheckLeavesAnalyticsOffWithOneErrorLine) {
  World w;
  AdsRig rig(w);
  AnalyticsService::Get().settings().dependencyStatus = DependencyStatus::UnavailableMissing;
  rig.StartAndLoad();
  rig.ads.ShowBannerAd_Main(1);
  w.RunRealtime(1.5);

  // Level and text must both match; each match adds 1, so a repeated report would give 2.
  int errors = 0;
  for (const auto& l : w.log().Entries())
    errors += l.level == engine::LogLevel::Error &&
              l.text == "Could not resolve all analytics dependencies: UnavailableMissing";
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(rig.analyticsInitializer._dependencyStatus, DependencyStatus::UnavailableMissing);
  EXPECT_FALSE(rig.analyticsInitializer._analyticsInitialized);
  EXPECT_FALSE(rig.analytics.isInitialized);
  EXPECT_FALSE(w.log().Contains("Enabling data collection."));
  EXPECT_TRUE(AnalyticsService::Get().events().empty());
}

}  // namespace
