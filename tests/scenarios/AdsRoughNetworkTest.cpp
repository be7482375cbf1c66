// The real menu scene under a sandbox network as rough as a real one: latencies that vary,
// loads that never complete, failures that come and go, shows that fail, ads that expire,
// banners that refresh, a consent answer remembered across runs and the app coming back to the
// foreground. Whatever the network does, every loading countdown ends with the game running:
// time scale 1, no cover, no full-screen flag left set.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/adsdk/AdError.h"
#include "platform/adsdk/AdFormat.h"
#include "platform/adsdk/SandboxSettings.h"
#include "platform/adsdk/consent/ConsentService.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "scenarios/AdsMenu.h"
#include "support/TempContentDir.h"

namespace {

using engine::ads::AdError;
using engine::ads::AdFormat;
using engine::ads::AppState;
using engine::ads::SandboxSettings;
using engine::consent::ConsentService;
using engine::consent::ConsentStatus;
using scenarios::AdsMenu;

struct RoughCase {
  const char* name;
  std::function<void(SandboxSettings&)> set;
  std::vector<bool> shown;  // whether each of three countdowns, 10 s apart, shows an ad
};

void PrintTo(const RoughCase& c, std::ostream* os) {
  *os << c.name;
}

class RoughNetwork : public testing::TestWithParam<RoughCase> {};

TEST_P(RoughNetwork, EveryCountdownEndsWithTheGameRunning) {
  const RoughCase& c = GetParam();
  AdsMenu w;
  c.set(w.network().settings());
  w.Open();
  w.Frames(1);
  std::vector<bool> shown;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("countdown " + std::to_string(round + 1));
    w.ads().ShowInterstitialAd_Loading_Main();
    ASSERT_TRUE(w.RunUntil([&] { return !w.ads()._LoadingAdStuff._Timer_Panel->activeSelf(); }, 6));
    w.Frames(1);
    shown.push_back(w.network().ShowingAd().has_value());
    ASSERT_TRUE(w.RunUntil([&] { return !w.manager().AnyFullScreenAdShowing(); }, 8));
    w.Frames(2);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(w.CoverUp());
    EXPECT_FALSE(w.network().ShowingAd());
    w.RunRealtime(10);
  }
  EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoughNetwork,
    testing::Values(
        RoughCase{"LatencyRange",
                  [](SandboxSettings& s) {
                    s.interstitial.loadLatency = 0.5;
                    s.interstitial.loadLatencyMax = 3.5;
                  },
                  {true, true, true}},
        RoughCase{"EveryLoadStalls",
                  [](SandboxSettings& s) { s.interstitial.stallRate = 1; },
                  {false, false, false}},
        // The countdown's load and the start-up's are one (the start-up's is refused while
        // the countdown's runs), so the third countdown's is the first to succeed.
        RoughCase{"FirstTwoLoadsFail",
                  [](SandboxSettings& s) { s.interstitial.failFirst = 2; },
                  {false, false, true}},
        RoughCase{"NoFill",
                  [](SandboxSettings& s) { s.interstitial.fillRate = 0; },
                  {false, false, false}},
        RoughCase{"FailingShows",
                  [](SandboxSettings& s) {
                    s.interstitial.showError = AdError{AdError::kInternalError, "Show failed."};
                  },
                  {false, false, false}},
        // An ad loaded more than 8 s before its countdown ends has expired: the countdown
        // replaces it, so it still shows one.
        RoughCase{"ExpiryAfterEightSeconds",
                  [](SandboxSettings& s) { s.interstitial.expiresAfter = 8; },
                  {true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// A load that never completes is given up after a while, so the slot can load again.
TEST(RoughNetworkLoads, AStalledLoadIsGivenUpAndTheSlotLoadsAgain) {
  AdsMenu w;
  w.network().settings().interstitial.stallRate = 1;
  w.Open();
  w.RunRealtime(2);
  EXPECT_EQ(w.network().LoadCount(AdFormat::Interstitial), 1);
  w.manager().RequestAndLoadInterstitialAd(0);
  EXPECT_EQ(w.network().LoadCount(AdFormat::Interstitial), 1) << "still waiting for the first";
  w.network().settings().interstitial.stallRate = 0;
  w.RunRealtime(AdSlotLoads::kGiveUpSeconds);
  w.manager().RequestAndLoadInterstitialAd(0);
  EXPECT_EQ(w.network().LoadCount(AdFormat::Interstitial), 2);
  w.RunRealtime(1.1);
  ASSERT_TRUE(w.manager()._interstitialAd[0]);
  EXPECT_TRUE(w.manager()._interstitialAd[0]->CanShowAd());
}

// A banner on screen gets a new ad every refresh period, each with its paid impression.
TEST(RoughNetworkBanners, TheMenuBannerEarnsOneImpressionPerRefresh) {
  AdsMenu w;
  w.network().settings().banner.refreshSeconds = 10;
  w.Open();
  w.RunRealtime(1.5);
  EXPECT_EQ(w.PaidRecords("Banner"), 1);
  w.RunRealtime(30);
  EXPECT_EQ(w.PaidRecords("Banner"), 4);
  w.ads().HideAllBanners_Main();
  w.RunRealtime(20);
  EXPECT_EQ(w.PaidRecords("Banner"), 4) << "a hidden banner earns nothing";
}

// The consent answer of one run is remembered in the data dir: the next run starts the network
// at once, before it gathers consent again; a reset forgets the answer.
TEST(RoughNetworkConsent, TheAnswerOfOneRunIsRememberedInTheNextUntilReset) {
  const testing_support::TempContentDir dir;
  const std::string memory = dir.path() + "/ads_consent_memory.json";
  struct Run {
    bool reset;
    ConsentStatus atStart;
    bool networkFirst;  // "Mobile Ads Initializing." before "Mobile Ads gathering consent."
  };
  for (const Run& run :
       {Run{false, ConsentStatus::Unknown, false}, Run{false, ConsentStatus::Obtained, true},
        Run{true, ConsentStatus::Unknown, false}}) {
    AdsMenu w;
    ConsentService& consent = ConsentService::Get();
    consent.settings().required = true;
    consent.settings().reset = run.reset;
    consent.SetMemoryPath(memory);
    EXPECT_EQ(consent.status(), run.atStart);
    w.Open();
    w.ads().DebugMode = true;
    w.RunRealtime(2);
    const auto lines = w.log().Lines();
    const auto first = [&](const std::string& text) {
      return std::find(lines.begin(), lines.end(), text) - lines.begin();
    };
    EXPECT_EQ(first("Mobile Ads Initializing.") < first("Mobile Ads gathering consent."),
              run.networkFirst);
    EXPECT_EQ(consent.status(), ConsentStatus::Obtained);
    EXPECT_EQ(MainAdsManager::_isInitialized, true);
  }
  EXPECT_TRUE(std::filesystem::exists(memory));
}

// Without a window, the settings raise the app's background and foreground: the app-open ad
// shows over the menu and its cover goes when it closes.
TEST(RoughNetworkAppState, AForegroundFromTheSettingsShowsTheAppOpenAd) {
  AdsMenu w;
  SandboxSettings settings = w.network().settings();
  settings.appState = {{4, AppState::Background}, {5, AppState::Foreground}};
  w.network().Configure(settings);
  w.Open();
  ASSERT_TRUE(w.RunUntil([&] { return w.network().ShowingAd().has_value(); }, 6));
  EXPECT_GE(engine::Time::realtimeSinceStartup, 5.3);
  EXPECT_EQ(w.network().ShowingAd()->format, AdFormat::AppOpen);
  EXPECT_TRUE(w.CoverUp());
  ASSERT_TRUE(w.RunUntil([&] { return !w.manager().AnyFullScreenAdShowing(); }, 6));
  w.Frames(1);
  EXPECT_FALSE(w.CoverUp());
  EXPECT_EQ(w.network().LoadCount(AdFormat::AppOpen), 2) << "a new one asked for on close";
}

}  // namespace
