// A headless run of a small scene file with the ad set-up, played the way a level uses it: the
// start-up with consent, the gameplay banner, then leaving the level with the interstitial
// behind the loading countdown. The analytics log on disk ends up holding the paid records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "ads/MainAdsManager.h"
#include "ads/MobileAdsConsentController.h"
#include "platform/adsdk/AdFormat.h"
#include "platform/adsdk/AdNetwork.h"
#include "platform/adsdk/SandboxSettings.h"
#include "platform/analytics/AnalyticsReport.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "support/Fixtures.h"
#include "support/InOrder.h"
#include "support/TempContentDir.h"
#include "support/World.h"

namespace {

using engine::ads::AdFormat;
using engine::ads::AdNetwork;
using engine::analytics::AnalyticsReport;
using engine::analytics::AnalyticsService;
using testing_support::InOrder;
using testing_support::World;

// TestMode is on and the units carry no ids of their own. Three banner units are listed so that
// the test can ask for the middle one by index. The partner key is given here so that the end of
// the test can search for it in both logs.
constexpr const char* kScene = R"({"scene": "AdsFixture", "objects": [
  {"name": "Ads", "components": [
    {"type": "AdsController", "fields": {
      "TestMode": true, "DebugMode": true, "_mainAdsManager": "/Ads:MainAdsManager",
      "_LoadingAdStuff._Timer_Panel": "/Ads/Canvas/TimerPanel",
      "_LoadingAdStuff._BackGround": "/Ads/Canvas/TimerPanel/Background",
      "_LoadingAdStuff._CountdownDisplay": "/Ads/Canvas/TimerPanel/Countdown:Text",
      "BlackBackgroundImage": "/Ads/Canvas/Cover"}},
    {"type": "MainAdsManager", "fields": {"_consentController": "/Ads:MobileAdsConsentController",
      "_BannerAdUnit": [{"adSize": 0}, {"adSize": 4, "_AdPosition": 1}, {"adSize": 1}],
      "_InterstitialAdUnit": [{}]}},
    {"type": "MobileAdsConsentController"},
    {"type": "PartnerRoas", "fields": {"PartnerAppId": "partner-app",
                                      "PartnerAppKey": "partner-key-5e3c"}}],
   "children": [{"name": "Canvas", "children": [
     {"name": "TimerPanel", "children": [
       {"name": "Background"},
       {"name": "Countdown", "components": [{"type": "Text"}]}]},
     {"name": "Cover", "active": false}]}]},
  {"name": "Analytics", "components": [{"type": "AnalyticsInitializer"},
                                       {"type": "AnalyticsHandler"}]}
]})";

// As the app reads it from --ads-config.
constexpr const char* kSandbox = R"({"seed": 7,
  "banner": {"revenue": {"currencyCode": "USD", "valueMicros": 1200}},
  "interstitial": {"revenue": {"currencyCode": "USD", "valueMicros": 3000000000},
                   "openSeconds": 4}})";

TEST(AdsSceneRun, StartUpBannerAndInterstitialBehindTheCountdownWithPaidRecordsInTheLog) {
  // Declared before the World, so it is destroyed after it and the folder is still there while the
  // World shuts down.
  const testing_support::TempContentDir dir;
  const std::string logPath = dir.path() + "/ads_scene_run_analytics.jsonl";
  World w;
  // These two are static and keep what an earlier test in the same process left in them, so they
  // are cleared before the scene creates its components.
  MainAdsManager::_isInitialized.reset();
  MobileAdsConsentController::Showform = nullptr;
  // The sandbox settings and the log path are both in place before the scene loads, so they
  // already hold when the components start.
  engine::ads::SandboxSettings::FromJson(kSandbox, "test settings").ApplyTo(w.engine());
  AnalyticsService::Get().SetLogPath(logPath);
  testing_support::LoadSceneText(w, kScene);

  auto& manager = *w.engine().FindPath("/Ads")->GetComponent<MainAdsManager>();
  // Checked first because the test goes on to index the views that belong to these units.
  ASSERT_EQ(manager._BannerAdUnit.size(), 3);
  auto& ads = *AdsController::Instance;
  auto& panel = *w.engine().FindPath("/Ads/Canvas/TimerPanel");
  auto& display =
      *w.engine().FindPath("/Ads/Canvas/TimerPanel/Countdown")->GetComponent<engine::Text>();

  // The level starts.
  w.Frames(1);
  ads.HideAllBanners_Main();
  ads.ShowBannerAd_Main(1);
  // Consent takes 0.2 s, initialisation 0.5 s and a load 1.0 s, 1.7 s in all for the first load; 3
  // s leaves room to spare.
  w.RunRealtime(3);
  // The banner was asked for before initialisation had finished, so its being visible now shows
  // that the early request was not lost.
  ASSERT_TRUE(manager._bannerViews[1] && manager._bannerViews[1]->IsVisible());
  ASSERT_TRUE(manager._interstitialAd[0]);

  // The level ends: banners away, the countdown, then the interstitial.
  ads.HideAllBanners_Main();
  ads.ShowInterstitialAd_Loading_Main();
  std::vector<std::string> counted{display.text};
  // The text is compared before the panel is checked, so the final "0" is kept even if the panel
  // hides in that frame. The limit of 6 s lies just above the five-second countdown.
  w.RunUntil(
      [&] {
        if (display.text != counted.back()) counted.push_back(display.text);
        return !panel.activeSelf();
      },
      6);
  EXPECT_THAT(counted, testing::ElementsAre("5", "4", "3", "2", "1", "0"));
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  // No further frame is run here: the interstitial must already be open when the panel is found
  // hidden.
  const auto showing = AdNetwork::Get().ShowingAd();
  ASSERT_TRUE(showing);
  EXPECT_EQ(showing->format, AdFormat::Interstitial);
  // The settings keep an interstitial open for 4 s, so it has closed by now. The reload has had
  // about half a second, less than the 1 s a load takes, so the count of 2 includes a load that
  // has only begun.
  w.RunRealtime(4.5);
  EXPECT_FALSE(AdNetwork::Get().ShowingAd());
  EXPECT_EQ(AdNetwork::Get().LoadCount(AdFormat::Interstitial), 2) << "reloaded on close";

  const std::vector<std::string> lines = w.log().Lines();
  EXPECT_TRUE(InOrder(
      lines, {"Mobile Ads gathering consent.", "Gathering consent.", "Consent information updated.",
              "Mobile Ads consent updated.", "Mobile Ads Initializing.",
              "Mobile Ads initialization complete.", "Loading app open ad."}))
      << testing::PrintToString(lines);
  // The banner and closing messages are checked apart from the start-up ones, so their order
  // relative to those is left open. The space before the last closing quote is part of the
  // expected text.
  EXPECT_TRUE(InOrder(lines, {"_bannerViews 1 CanShowBanner is returned true", "HideActiveBanners",
                              "Interstitial ad 0 full screen content closed. "}))
      << testing::PrintToString(lines);

  // Each entry reads format, currency, impressions and micros, a micro being a millionth of the
  // currency unit: 1200 is 0.0012 USD and 3000000000 is 3000 USD. The second amount is above
  // 2147483647, so it also shows that the sum is not cut to 32 bits. The reloaded interstitial was
  // not shown and adds no impression.
  const AnalyticsReport report = AnalyticsReport::FromFile(logPath);
  std::vector<std::string> revenue;
  for (const auto& r : report.revenue())
    revenue.push_back(r.format + " " + r.currency + " " + std::to_string(r.impressions) + " " +
                      std::to_string(r.micros));
  EXPECT_THAT(revenue, testing::ElementsAre("Banner USD 1 1200", "Interstitial USD 1 3000000000"));

  // The file is read again as raw text, because the report exposes parsed values and a key written
  // elsewhere in a record could go unnoticed there.
  std::ifstream in(logPath);
  const std::string onDisk{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(onDisk.find("partner-key-5e3c"), std::string::npos);
  EXPECT_FALSE(w.log().Contains("partner-key-5e3c"));
}

}  // namespace
