// The manager's start-up: unit ids, consent and network initialisation, the remote-config and
// low-memory stops, the unit loads 2 s apart, and an initialisation that fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ads/AdsRig.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/adsdk/consent/ConsentService.h"
#include "platform/app/SystemInfo.h"
#include "support/InOrder.h"

namespace {

using ads_test::AdsRig;
using ads_test::RigOptions;
using engine::ads::AdFormat;
using engine::ads::MobileAds;
using engine::ads::TestUnitId;
using engine::consent::ConsentService;
using engine::consent::ConsentStatus;
using engine::consent::FormError;
using testing_support::InOrder;
using testing_support::World;

using Lines = std::vector<std::string>;

// Runs the start-up under different settings and judges it by the log, by MobileAds and by the
// load requests. Settings go in before Start, which takes the unit ids, asks for consent,
// initialises the network and then loads the units one after another. Consent outcomes and the two
// stops are tables with a parameterised test each; the remaining tests cover ids, the spacing of
// loads and a second attempt after a failure. CountOf counts exact lines, which proves that
// initialisation ran once where an order check could miss a repeat.
int CountOf(const Lines& lines, const std::string& text) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

TEST(Startup, TestModeUsesThePublishedTestUnitsAndRealUnitsAreTrimmed) {
  for (bool testMode : {true, false}) {
    World w;
    AdsRig rig(w, {2, 1, 1, 1, testMode, true});
    // The spaces and the line break must be gone from the id used in real mode; in test mode the
    // whole text is ignored.
    rig.manager._BannerAdUnit[0].ANDROID = "  banner-a \n";
    rig.manager._AppOpenAdUnit.ANDROID = " open ";
    rig.Start();
    const MainAdsManager& m = rig.manager;
    if (testMode) {
      // The two banner units share one published id. This matcher also accepts an empty list, so
      // the view counts below are needed as well.
      EXPECT_THAT(m._BannerAdId, testing::Each(TestUnitId(AdFormat::Banner)));
      EXPECT_THAT(m.InterstitialAdId, testing::Each(TestUnitId(AdFormat::Interstitial)));
      EXPECT_THAT(m.RewardedAdId, testing::Each(TestUnitId(AdFormat::Rewarded)));
      EXPECT_THAT(m.RewardedInterstitialAdId,
                  testing::Each(TestUnitId(AdFormat::RewardedInterstitial)));
      EXPECT_EQ(m._AppOpenAdId, TestUnitId(AdFormat::AppOpen));
    } else {
      // The first id is the entered text trimmed; the second is the rig's own, left unchanged.
      EXPECT_THAT(m._BannerAdId, testing::ElementsAre("banner-a", "banner-unit-1"));
      EXPECT_EQ(m._AppOpenAdId, "open");
    }
    EXPECT_EQ(m._bannerViews.size(), 2u);
    EXPECT_EQ(m._interstitialAd.size(), 1u);
  }
}

// ---------------------------------------------------------------------------------------------
// Consent, then initialisation in the same run, whatever the consent step said.

struct ConsentCase {
  const char* what;
  // The status known before this start-up, as if left by an earlier run.
  ConsentStatus remembered;
  bool required;
  std::optional<FormError> updateError, formError;
  bool testMode;
  // Just the lines whose order matters to the row; lines that come in between need not be listed.
  Lines lines;  // in this order
  // Expected calls of Showform: 1 when a form is answered, 0 when no form is needed or a step
  // fails.
  int formsClosed;
};
void PrintTo(const ConsentCase& c, std::ostream* os) {
  *os << c.what;
}

// With consent obtained earlier, "Mobile Ads Initializing." comes before consent is gathered. In
// the other rows it waits for the consent step, and an error there delays nothing further: the
// failure is logged and the network is initialised all the same.
const ConsentCase kConsent[] = {
    {"ObtainedEarlier",
     ConsentStatus::Obtained,
     true,
     {},
     {},
     false,
     {"Mobile Ads Initializing.", "Mobile Ads gathering consent.", "Gathering consent.",
      "Consent information updated.", "Mobile Ads consent updated.",
      "Mobile Ads initialization complete."},
     0},
    {"NotRequired",
     ConsentStatus::Unknown,
     false,
     {},
     {},
     true,
     {"Mobile Ads gathering consent.", "Gathering consent.", "Consent information updated.",
      "Mobile Ads consent updated.", "Mobile Ads Initializing.",
      "Mobile Ads initialization complete."},
     0},
    {"FormAnswered",
     ConsentStatus::Unknown,
     true,
     {},
     {},
     true,
     {"Gathering consent.", "Consent information updated.", "Mobile Ads consent updated.",
      "Mobile Ads Initializing.", "Mobile Ads initialization complete."},
     1},
    {"UpdateError",
     ConsentStatus::Unknown,
     true,
     FormError{FormError::kNetworkError, "Network down."},
     {},
     true,
     {"Gathering consent.", "Failed to gather consent with error: Network down.",
      "Mobile Ads Initializing.", "Mobile Ads initialization complete."},
     0},
    {"FormError",
     ConsentStatus::Unknown,
     true,
     {},
     FormError{FormError::kInternalError, "Form failed."},
     true,
     {"Consent information updated.", "Failed to gather consent with error: Form failed.",
      "Mobile Ads Initializing.", "Mobile Ads initialization complete."},
     0},
};

class StartupConsent : public testing::TestWithParam<ConsentCase> {};

TEST_P(StartupConsent, InitialisesTheNetworkOnceInThisRun) {
  const ConsentCase& c = GetParam();
  World w;
  AdsRig rig(w, {3, 1, 1, 1, c.testMode, true});
  // A copy, so the changes take effect when Configure hands it back; this has to happen before
  // Start.
  auto settings = ConsentService::Get().settings();
  settings.status = c.remembered;
  settings.required = c.required;
  settings.updateError = c.updateError;
  settings.formError = c.formError;
  ConsentService::Get().Configure(settings);
  int formsClosed = 0;
  MobileAdsConsentController::Showform = [&] { ++formsClosed; };

  rig.Start();
  // Enough for consent, initialisation and the first unit's load, the interstitial.
  w.RunRealtime(2);
  const Lines lines = rig.Lines();
  EXPECT_TRUE(InOrder(lines, c.lines)) << testing::PrintToString(lines);
  // With consent obtained earlier, initialisation could begin at the start and again when the
  // update completes; it must run once.
  EXPECT_EQ(CountOf(lines, "Mobile Ads Initializing."), 1);
  EXPECT_EQ(MainAdsManager::_isInitialized, std::optional<bool>(true));
  EXPECT_EQ(rig.Loads(AdFormat::Interstitial), 1) << "the units load";
  EXPECT_EQ(formsClosed, c.formsClosed);
  // Outside test mode, with consent, the request configuration is set.
  const auto config = MobileAds::GetRequestConfiguration();
  // Both tags must be set to False explicitly.
  const bool tagged =
      config.tagForChildDirectedTreatment == engine::ads::TagForChildDirectedTreatment::False &&
      config.tagForUnderAgeOfConsent == engine::ads::TagForUnderAgeOfConsent::False;
  // The one row outside test mode is also the one with consent obtained earlier, so the tags are
  // expected there and nowhere else.
  EXPECT_EQ(tagged, !c.testMode);
  EXPECT_TRUE(MobileAds::GetAppPauseOnBackground());
  EXPECT_TRUE(MobileAds::GetRaiseAdEventsOnMainThread());
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupConsent, testing::ValuesIn(kConsent),
                         [](const testing::TestParamInfo<ConsentCase>& i) {
                           return std::string(i.param.what);
                         });

// ---------------------------------------------------------------------------------------------
// The two stops: remote configuration outside test mode, and too little memory.

struct StopCase {
  const char* what;
  bool remoteConfig;
  bool testMode;
  bool stopOnLowEnd;
  int memoryMegabytes;
  // Also decides whether units load and whether a banner can be shown later.
  bool runs;               // consent and initialisation happen
  // Null in the rows that run on, where the banner appears instead.
  const char* bannerLine;  // what a banner show says when the start-up stopped
};
void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.what;
}

// 1023 and 1024 are the two sides of the memory limit: 1023 MB stops, 1024 MB runs. 512 MB runs
// too once the rule is off. Remote configuration stops the start-up only outside test mode, and
// its banner line is about bounds: index 1 is out although three units are configured, because the
// views were not created.
const StopCase kStops[] = {
    {"RemoteConfigOutsideTestMode", true, false, false, 4096, false,
     "_bannerViews 1 is Out of bound"},
    {"RemoteConfigInTestMode", true, true, false, 4096, true, nullptr},
    {"Memory1023", false, true, true, 1023, false, "LowRAM"},
    {"Memory1024", false, true, true, 1024, true, nullptr},
    {"LowMemoryRuleOff", false, true, false, 512, true, nullptr},
};

class StartupStops : public testing::TestWithParam<StopCase> {};

TEST_P(StartupStops, StopBeforeConsentOrRunOn) {
  const StopCase& c = GetParam();
  World w;
  AdsRig rig(w, {3, 1, 1, 1, c.testMode, true});
  rig.manager._UseRemoteConfig = c.remoteConfig;
  rig.manager.StopShowingAdsOnLowEndDevices = c.stopOnLowEnd;
  engine::SystemInfo::SetSystemMemorySize(c.memoryMegabytes);
  rig.Start();
  w.RunRealtime(2);
  EXPECT_EQ(w.log().Contains("Gathering consent."), c.runs);
  EXPECT_EQ(MobileAds::IsInitialized(), c.runs);
  EXPECT_EQ(rig.Loads(AdFormat::Interstitial), c.runs ? 1 : 0);
  // The line must appear exactly when remote configuration causes the stop, not whenever the
  // option is on.
  EXPECT_EQ(w.log().Contains("Import RemoteConfig"), c.remoteConfig && !c.testMode);
  if (!c.remoteConfig) {
    EXPECT_EQ(rig.manager.deviceRam, static_cast<float>(c.memoryMegabytes));
  }

  // Tries a banner after the stop, to check that a stopped start-up refuses later shows instead of
  // loading on demand.
  rig.ads.ShowBannerAd_Main(1);
  w.RunRealtime(1.1);
  EXPECT_EQ(rig.BannerVisible(1), c.runs);
  if (c.bannerLine) {
    EXPECT_TRUE(w.log().Contains(c.bannerLine));
  }
  if (c.remoteConfig && !c.testMode) {
    // Cleared so that the two lines below are the entire output of the hide, which ends at the
    // missing ids.
    w.log().Clear();
    rig.manager.HideActiveBanners();
    EXPECT_THAT(rig.Lines(), testing::ElementsAre("HideActiveBanners", "_BannerAdId is null"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupStops, testing::ValuesIn(kStops),
                         [](const testing::TestParamInfo<StopCase>& i) {
                           return std::string(i.param.what);
                         });

// ---------------------------------------------------------------------------------------------

TEST(Startup, FullScreenUnitsLoadOneEveryTwoSecondsOfGameTime) {
  World w;
  // No banners, two interstitials, one rewarded unit and no rewarded interstitials, so three
  // requests are expected.
  AdsRig rig(w, {0, 2, 1, 0, true, true});
  rig.Start();
  // The requests are 0, 2 and 4 s after the first one, so 6 s take in the last.
  w.RunRealtime(6);
  std::vector<std::pair<AdFormat, double>> requests;
  // App-open requests are left out, as the spacing checked here is that of the other full-screen
  // units.
  for (const auto& r : rig.network().loadRequests())
    if (r.format != AdFormat::AppOpen) requests.push_back({r.format, r.realTime});
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].first, AdFormat::Interstitial);
  EXPECT_EQ(requests[1].first, AdFormat::Interstitial);
  EXPECT_EQ(requests[2].first, AdFormat::Rewarded);
  // The tolerance of 0.02 s allows for waits that end on a frame and not at the exact time.
  EXPECT_NEAR(requests[1].second - requests[0].second, 2.0, 0.02);
  // Measured from the first request, so two gaps of 2 s make 4 s.
  EXPECT_NEAR(requests[2].second - requests[0].second, 4.0, 0.02);
}

TEST(Startup, AFailedInitialisationCanStartAgain) {
  World w;
  AdsRig rig(w);
  rig.sandbox().initialization.fails = true;
  rig.Start();
  w.RunRealtime(1);
  EXPECT_TRUE(w.log().Contains("Mobile Ads initialization failed."));
  // Empty, not false: after a failure the state is as if initialisation had not begun, and that is
  // what allows another attempt.
  EXPECT_FALSE(MainAdsManager::_isInitialized.has_value());
  EXPECT_EQ(rig.Loads(AdFormat::Interstitial), 0);

  rig.sandbox().initialization.fails = false;
  // Drops the first attempt's lines, so the order check cannot be met by them.
  w.log().Clear();
  // Called directly, without a new start-up: the unit ids taken by the first one are still in
  // place.
  rig.manager.InitializeMobileAds();
  w.RunRealtime(1);
  EXPECT_TRUE(
      InOrder(rig.Lines(), {"Mobile Ads Initializing.", "Mobile Ads initialization complete."}));
  // One in total, as the failed attempt had requested nothing.
  EXPECT_EQ(rig.Loads(AdFormat::Interstitial), 1);
}

}  // namespace
