// The advertising manager: configuration, the low-memory rule, the start-up with consent and
// network initialisation, the diagnostic line and the analytics records.
#include "ads/MainAdsManager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "ads/AdsController.h"
#include "ads/AnalyticsHandler.h"
#include "ads/MobileAdsConsentController.h"
#include "platform/adsdk/AdFormat.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/adsdk/RequestConfiguration.h"
#include "platform/app/SystemInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

using engine::ads::AdFormat;
using engine::ads::AdSize;
using engine::ads::MobileAds;

namespace {

// Searches from both ends for a character that is not blank. For " ab " first stands on a and last
// just past b. For a string of blanks first is the end and last the beginning, so the comparison
// fails and the result is empty.
std::string Trim(const std::string& s) {
  // The unsigned char parameter matters: isspace is undefined for negative values other than EOF,
  // which a plain char can hold.
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  auto first = std::find_if_not(s.begin(), s.end(), blank);
  auto last = std::find_if_not(s.rbegin(), s.rend(), blank).base();
  return first < last ? std::string(first, last) : std::string();
}

// One id per configured unit: the format's published test unit in test mode, else the unit's
// own id without surrounding blanks.
template <class Unit>
std::vector<std::string> UnitIds(const engine::SceneArray<Unit>& units, bool testMode,
                                 AdFormat format) {
  // A unit with a blank id keeps its place as an empty string, so an index means the same unit in
  // the configuration, the id table and the slots.
  std::vector<std::string> ids;
  for (const Unit& u : units)
    ids.push_back(testMode ? engine::ads::TestUnitId(format) : Trim(u.ANDROID));
  return ids;
}

}  // namespace

AdSize MainAdsManager::_bannerAd::_AdSize() {
  switch (adSize) {
    case BannerAdSize::Banner:
    case BannerAdSize::collapsible:
      _adsize = AdSize::Banner;
      break;
    case BannerAdSize::MediumRectangle:
      _adsize = AdSize::MediumRectangle;
      break;
    case BannerAdSize::IABBanner:
      _adsize = AdSize::IABBanner;
      break;
    case BannerAdSize::Leaderboard:
      _adsize = AdSize::Leaderboard;
      break;
    case BannerAdSize::adaptiveSize:
      _adsize = AdSize::AnchoredAdaptive(AdSize::FullWidth);
      break;
    case BannerAdSize::adaptiveCustomSize_500:
      _adsize = AdSize::AnchoredAdaptive(500);
      break;
  }
  return _adsize;
}

void MainAdsManager::PrintStatus(const std::string& text, bool) {
  const AdsController* facade = AdsController::Instance.get();
  if (facade && facade->DebugMode) engine::Log::Info(text);
}

// lowRam is false until ApplyLowMemoryRule has run, so a call made before that passes this guard.
bool MainAdsManager::LowRam() {
  if (lowRam) PrintStatus("LowRAM", false);
  return lowRam;
}

// True tells the caller to stop.
bool MainAdsManager::NoUnit(bool unitEmpty, const std::string& nullLine) {
  if (!unitEmpty) return false;
  if (!nullLine.empty()) PrintStatus(nullLine, true);
  return true;
}

void MainAdsManager::RemoteConfigUpdate() {
  if (_UseRemoteConfig && !_TestMode) PrintStatus("Import RemoteConfig", false);
}

void MainAdsManager::JsonDataUpdate() {
  engine::Log::Error("Import RemoteConfig");
}

// ---------------------------------------------------------------------------------------------
// Configuration.

void MainAdsManager::ConfigureUnits() {
  // The id tables are filled first because the slot vectors below take their lengths from them.
  _BannerAdId = UnitIds(_BannerAdUnit, _TestMode, AdFormat::Banner);
  const std::size_t banners = _BannerAdId.size();
  // unique_ptr cannot be copied, so the assign used for the shared_ptr slots further down would
  // not compile here; clear and resize give the same row of null slots.
  _bannerViews.clear();
  _bannerViews.resize(banners);
  _bannerLoaded.assign(banners, false);
  _bannerShowing.assign(banners, false);
  _bannerShowingForAllADs.assign(banners, false);

  InterstitialAdId = UnitIds(_InterstitialAdUnit, _TestMode, AdFormat::Interstitial);
  _interstitialAd.assign(InterstitialAdId.size(), nullptr);
  RewardedAdId = UnitIds(_RewardedAdUnit, _TestMode, AdFormat::Rewarded);
  _rewardedAd.assign(RewardedAdId.size(), nullptr);
  RewardedInterstitialAdId =
      UnitIds(_RewardedInterstitalAdUnit, _TestMode, AdFormat::RewardedInterstitial);
  _rewardedInterstitialAd.assign(RewardedInterstitialAdId.size(), nullptr);

  _AppOpenAdId =
      _TestMode ? engine::ads::TestUnitId(AdFormat::AppOpen) : Trim(_AppOpenAdUnit.ANDROID);
  // Each tracker is sized from its ad vector, so one index fits both.
  interstitialLoads_.Resize(_interstitialAd.size());
  rewardedLoads_.Resize(_rewardedAd.size());
  rewardedInterstitialLoads_.Resize(_rewardedInterstitialAd.size());
  appOpenLoads_.Resize(1);
  unitsConfigured_ = true;
}

void MainAdsManager::ApplyLowMemoryRule() {
  deviceRam = static_cast<float>(engine::SystemInfo::systemMemorySize());
  // Both sides are in megabytes. With minRamSize_GB at 1 the limit is 1024: a device that reports
  // 900 sets lowRam, one that reports exactly 1024 does not. The flag is only raised here, not
  // cleared.
  if (StopShowingAdsOnLowEndDevices && deviceRam < static_cast<float>(minRamSize_GB) * 1024.0f)
    lowRam = true;
}

// ---------------------------------------------------------------------------------------------
// Start-up.

void MainAdsManager::Start() {
  // A copy that is about to be destroyed (the facade's later copies destroy themselves) starts
  // nothing; the surviving manager is told instead.
  if (gameObject().destroyed()) {
    // Nobody is told when the facade is gone or when its manager is this very copy.
    AdsController* facade = AdsController::Instance.get();
    if (MainAdsManager* survivor = facade ? facade->_mainAdsManager.get() : nullptr;
        survivor && survivor != this)
      survivor->CopyCameAndWent();
    return;
  }
  started_ = true;
  MobileAds::SetAppPauseOnBackground(true);
  // The ad callbacks change members without a lock, so their events are asked for on the main
  // thread.
  MobileAds::SetRaiseAdEventsOnMainThread(true);
  // With remote configuration on and test mode off the start-up ends here: this method then
  // configures no units, replays no banners, gathers no consent and leaves the network alone.
  if (_UseRemoteConfig && !_TestMode) {
    PrintStatus("Import RemoteConfig", false);
    return;
  }
  ConfigureUnits();
  // The window is timed from this point, so time spent on consent and network initialisation
  // counts against it.
  StartSequence(StartupWindow());
  // Runs before the waiting banners are shown and before the consent step, so lowRam is settled
  // for both.
  ApplyLowMemoryRule();
  // Banner requests made before the units existed (the menu asks at its creation).
  for (int i : std::exchange(bannersWanted_, {})) Show_BannerAd(i);
  // On a low-memory device consentStepReached_ stays false, which also keeps CopyCameAndWent from
  // gathering consent later.
  if (lowRam) return;
  consentStepReached_ = true;
  ConsentStep();
}

void MainAdsManager::CopyCameAndWent() {
  // An unset _isInitialized means initialisation failed or has not begun. A stored false or true
  // means it is running or done, and nothing is repeated.
  if (consentStepReached_ && !_isInitialized.has_value()) GatherConsent();
}

engine::Sequence MainAdsManager::StartupWindow() {
  // If CanShowAppOpenAtStartup is set and the limit is 3, an app-open ad that loads after 2 s is
  // offered for showing at once by OnAppOpenLoaded, while one that loads after 4 s is just kept.
  co_await engine::WaitSeconds{static_cast<double>(SecondsLimitToShowAppOpen)};
  CanShowAppOpenAtStartup = false;
}

void MainAdsManager::ConsentStep() {
  // Consent given in an earlier run (or not needed): the network starts at once.
  if (_consentController->CanRequestAds()) InitializeMobileAds();
  // Also runs after an early start. Its completion calls InitializeMobileAds again, which returns
  // at once unless the first attempt has failed by then.
  GatherConsent();
}

void MainAdsManager::GatherConsent() {
  PrintStatus("Mobile Ads gathering consent.", false);
  _consentController->GatherConsent(
      OnManager([](MainAdsManager& m, const std::optional<std::string>& error) {
        if (error) {
          m.PrintStatus("Failed to gather consent with error: " + *error, true);
        } else {
          m.PrintStatus("Mobile Ads consent updated.", false);
        }
        // Reached with or without an error, so a failed consent round does not keep the network
        // from starting.
        m.InitializeMobileAds();
      }));
}

void MainAdsManager::InitializeMobileAds() {
  if (_isInitialized.has_value()) return;  // running, or done for this process
  // Set before the asynchronous call, so that a second request made during the wait is turned away
  // by the guard above.
  _isInitialized = false;
  // Set ahead of Initialize and so ahead of the loads that its callback starts. In test mode, or
  // while consent does not allow requests, no configuration is passed.
  if (!_TestMode && _consentController->CanRequestAds()) {
    engine::ads::RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = engine::ads::TagForChildDirectedTreatment::False;
    configuration.tagForUnderAgeOfConsent = engine::ads::TagForUnderAgeOfConsent::False;
    MobileAds::SetRequestConfiguration(configuration);
  }
  PrintStatus("Mobile Ads Initializing.", false);
  // The callback keeps its own Ref instead of using OnManager, because the process-wide
  // _isInitialized has to be updated even when this manager is gone. OnManager would skip the
  // whole callback, and the flag would stay false and block later attempts.
  MobileAds::Initialize([self = engine::Ref<MainAdsManager>(this)](
                            const std::optional<engine::ads::InitializationStatus>& status) {
    MainAdsManager* m = self.get();
    // No status means failure. The flag is then unset rather than left false, since false counts
    // as running.
    if (!status) {
      // A later consent completion may start it again.
      _isInitialized.reset();
      if (m) m->PrintStatus("Mobile Ads initialization failed.", true);
      return;
    }
    _isInitialized = true;
    if (!m) return;
    m->PrintStatus("Mobile Ads initialization complete.", false);
    m->StartSequence(m->InitiliazeAdUnits());
    // A second subscription would run OnAppStateChanged twice for one change, so the stored id is
    // tested first.
    if (!m->appStateSubscription_)
      m->appStateSubscription_ = engine::ads::AppStateEventNotifier::Subscribe(m->OnManager(
          [](MainAdsManager& mm, engine::ads::AppState state) { mm.OnAppStateChanged(state); }));
    // Requested outside the paced sequence, so it does not wait for the other units; behind three
    // of them it would come 6 s later.
    m->LoadAppOpenAd();
  });
}

// One full-screen load request every 2 s of game time, so the units do not all load at once.
engine::Sequence MainAdsManager::InitiliazeAdUnits() {
  // The wait follows the request, not its result, so a slow load does not hold up the next unit.
  // Two interstitial units and one rewarded unit are requested at about 0, 2 and 4 s.
  for (int i = 0; i < static_cast<int>(InterstitialAdId.size()); ++i) {
    RequestAndLoadInterstitialAd(i);
    co_await engine::WaitSeconds{2};
  }
  for (int i = 0; i < static_cast<int>(RewardedAdId.size()); ++i) {
    RequestAndLoadRewardedAd(i);
    co_await engine::WaitSeconds{2};
  }
  for (int i = 0; i < static_cast<int>(RewardedInterstitialAdId.size()); ++i) {
    RequestAndLoadRewarded_InterstitalAd(i);
    co_await engine::WaitSeconds{2};
  }
  co_await engine::NextFrame{};
}

void MainAdsManager::OnDestroy() {
  // Unsubscribing comes first, so that a return to the foreground does not try to show an ad that
  // is being destroyed.
  engine::ads::AppStateEventNotifier::Unsubscribe(appStateSubscription_);
  appStateSubscription_ = 0;
  // The manager owns its ads: they go with it.
  for (auto& view : _bannerViews)
    if (view) view->Destroy();
  for (auto& ad : _interstitialAd)
    if (ad) ad->Destroy();
  for (auto& ad : _rewardedAd)
    if (ad) ad->Destroy();
  for (auto& ad : _rewardedInterstitialAd)
    if (ad) ad->Destroy();
  if (_appOpenAd) _appOpenAd->Destroy();
}

// ---------------------------------------------------------------------------------------------
// Analytics records. Every separator is part of the literals.

void MainAdsManager::SendShowRecord(const std::string& parameterName,
                                    const std::string& parameterValue) {
  // The record is lost when no handler exists, and the handler itself drops it while analytics is
  // not set up.
  if (AnalyticsHandler* handler = AnalyticsHandler::Instance.get())
    handler->LogAnalyticsEvent("Ad Action = Show", parameterName, parameterValue);
}

// The three texts become event name, parameter name and parameter value. For 1500000 micros in USD
// on the app-open unit they are "adValue.CurrencyCode = USD", ", adValue.Value = 1500000" and ",
// Formate = AppOpen, _AppOpen AdId = " followed by the unit id. The currency is thus part of the
// event name.
void MainAdsManager::SendPaidRecord(const engine::ads::AdValue& value,
                                    const std::string& formatLabel, const std::string& unitId) {
  // The whole 64-bit amount in decimal: large amounts stay exact and never turn negative.
  if (AnalyticsHandler* handler = AnalyticsHandler::Instance.get())
    handler->LogAnalyticsEvent("adValue.CurrencyCode = " + value.currencyCode,
                               ", adValue.Value = " + std::to_string(value.valueMicros),
                               formatLabel + unitId);
}

// ---------------------------------------------------------------------------------------------

void MainAdsManager::_bannerAd::DescribeRecord(engine::RecordInfo<_bannerAd>& r) {
  // _adsize is left out because _AdSize derives it from adSize.
  r.field("ANDROID", &_bannerAd::ANDROID);
  r.field("IOS", &_bannerAd::IOS);
  r.field("_AdPosition", &_bannerAd::_AdPosition);
  r.field("adSize", &_bannerAd::adSize);
}

// The strings are the names under which the registry knows the members. They do not follow when a
// member is renamed, and data that uses a name depends on its exact spelling.
void MainAdsManager::Describe(engine::TypeInfo<MainAdsManager>& t) {
  t.field("_consentController", &MainAdsManager::_consentController);
  t.field("_UseRemoteConfig", &MainAdsManager::_UseRemoteConfig);
  t.field("_TestMode", &MainAdsManager::_TestMode);
  t.field("StopShowingAdsOnLowEndDevices", &MainAdsManager::StopShowingAdsOnLowEndDevices);
  t.field("minRamSize_GB", &MainAdsManager::minRamSize_GB);
  t.field("CanShowAppOpen", &MainAdsManager::CanShowAppOpen);
  // The configured value decides whether the start-up window opens at all; StartupWindow and
  // OnAppOpenLoaded clear it at run time.
  t.field("CanShowAppOpenAtStartup", &MainAdsManager::CanShowAppOpenAtStartup);
  t.field("SecondsLimitToShowAppOpen", &MainAdsManager::SecondsLimitToShowAppOpen);
  t.field("_BannerAdUnit", &MainAdsManager::_BannerAdUnit);
  t.field("_InterstitialAdUnit", &MainAdsManager::_InterstitialAdUnit);
  t.field("_RewardedAdUnit", &MainAdsManager::_RewardedAdUnit);
  t.field("_RewardedInterstitalAdUnit", &MainAdsManager::_RewardedInterstitalAdUnit);
  t.field("_AppOpenAdUnit", &MainAdsManager::_AppOpenAdUnit);
  // The operations listed take no argument or a single index. ShowRewardedAd and
  // ShowRewardedInterstitalAd, which also need callbacks, are not among them.
  t.op("RemoteConfigUpdate", &MainAdsManager::RemoteConfigUpdate);
  t.op("JsonDataUpdate", &MainAdsManager::JsonDataUpdate);
  t.op("InitializeMobileAds", &MainAdsManager::InitializeMobileAds);
  t.op("Show_BannerAd", &MainAdsManager::Show_BannerAd);
  t.op("Hide_BannerAd", &MainAdsManager::Hide_BannerAd);
  t.op("Destroy_BannerAd", &MainAdsManager::Destroy_BannerAd);
  t.op("HideActiveBanners", &MainAdsManager::HideActiveBanners);
  t.op("ShowActiveBanners", &MainAdsManager::ShowActiveBanners);
  t.op("RequestAndLoadInterstitialAd", &MainAdsManager::RequestAndLoadInterstitialAd);
  t.op("ShowInterstitialAd", &MainAdsManager::ShowInterstitialAd);
  t.op("DestroyInterstitialAd", &MainAdsManager::DestroyInterstitialAd);
  t.op("RequestAndLoadRewardedAd", &MainAdsManager::RequestAndLoadRewardedAd);
  t.op("DestroyRewardedlAd", &MainAdsManager::DestroyRewardedlAd);
  t.op("RequestAndLoadRewarded_InterstitalAd",
       &MainAdsManager::RequestAndLoadRewarded_InterstitalAd);
  t.op("DestroyRewarded_InterstitalAd", &MainAdsManager::DestroyRewarded_InterstitalAd);
  t.op("LoadAppOpenAd", &MainAdsManager::LoadAppOpenAd);
  t.op("ShowAppOpenAdIfAvailable", &MainAdsManager::ShowAppOpenAdIfAvailable);
  t.op("DestroyAppOpenAd", &MainAdsManager::DestroyAppOpenAd);
}

BUSGAME_REGISTER(MainAdsManager)
