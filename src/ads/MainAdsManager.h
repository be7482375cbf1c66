#pragma once
// The advertising manager: it sits on the facade's persistent object and does the facade's work.
// At its first frame it configures the ad units (test units in test mode), opens the start-up
// window for app-open ads, applies the low-memory rule, gathers consent and initialises the ad
// network, then loads the full-screen units one every 2 s of game time. Banners load on demand.
//
// Every refusal and network error is a diagnostic line (PrintStatus): written only while the
// facade exists with its DebugMode on. Ad events feed the analytics records (AnalyticsHandler).
//
// The implementation is split by concern: MainAdsManager.cpp (configuration, start-up, records),
// MainAdsManager_Banners.cpp, MainAdsManager_FullScreen.cpp, MainAdsManager_AppOpen.cpp.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdCallback.h"
#include "ads/AdSlotLoads.h"
#include "ads/AdsEvent.h"
#include "platform/adsdk/AdPosition.h"
#include "platform/adsdk/AdSize.h"
#include "platform/adsdk/AdValue.h"
#include "platform/adsdk/AppOpenAd.h"
#include "platform/adsdk/AppStateEventNotifier.h"
#include "platform/adsdk/BannerView.h"
#include "platform/adsdk/InterstitialAd.h"
#include "platform/adsdk/RewardedAd.h"
#include "platform/adsdk/RewardedInterstitialAd.h"
#include "platform/app/Clock.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"

class MobileAdsConsentController;

class MainAdsManager : public engine::Behaviour {
 public:
  // The size a banner unit asks for.
  enum class BannerAdSize : std::int32_t {
    Banner = 0,
    MediumRectangle = 1,
    IABBanner = 2,
    Leaderboard = 3,
    adaptiveSize = 4,            // anchored adaptive, full screen width
    adaptiveCustomSize_500 = 5,  // anchored adaptive, width 500
    collapsible = 6,             // standard size, loaded with the collapsible extras
  };

  // Ad-unit configuration records (scene data).
  struct _bannerAd {
    std::string ANDROID;  // the unit id in use
    std::string IOS;      // kept with the configuration; not read on this platform
    engine::ads::AdPosition _AdPosition = engine::ads::AdPosition::Bottom;
    BannerAdSize adSize = BannerAdSize::Banner;
    engine::ads::AdSize _adsize = engine::ads::AdSize::Banner;  // last size computed by _AdSize

    // Recomputes the size from adSize and caches it; an unknown adSize keeps the cached one.
    engine::ads::AdSize _AdSize();
    static void DescribeRecord(engine::RecordInfo<_bannerAd>& r);
  };
  struct _InterstitialAd {
    std::string ANDROID;
    std::string IOS;
    static void DescribeRecord(engine::RecordInfo<_InterstitialAd>& r) {
      r.field("ANDROID", &_InterstitialAd::ANDROID);
      r.field("IOS", &_InterstitialAd::IOS);
    }
  };
  struct _RewardedAd {
    std::string ANDROID;
    std::string IOS;
    static void DescribeRecord(engine::RecordInfo<_RewardedAd>& r) {
      r.field("ANDROID", &_RewardedAd::ANDROID);
      r.field("IOS", &_RewardedAd::IOS);
    }
  };
  struct _RewardedInterstitalAd {
    std::string ANDROID;
    std::string IOS;
    static void DescribeRecord(engine::RecordInfo<_RewardedInterstitalAd>& r) {
      r.field("ANDROID", &_RewardedInterstitalAd::ANDROID);
      r.field("IOS", &_RewardedInterstitalAd::IOS);
    }
  };
  struct _appOpen {
    std::string ANDROID;
    std::string IOS;
    static void DescribeRecord(engine::RecordInfo<_appOpen>& r) {
      r.field("ANDROID", &_appOpen::ANDROID);
      r.field("IOS", &_appOpen::IOS);
    }
  };

  engine::Ref<MobileAdsConsentController> _consentController;
  AdsEvent FullScreenAd_Shown;   // a full-screen ad starts
  AdsEvent FullScreenAd_Closed;  // a full-screen ad ends or fails to open
  // A rewarded form failed to open; raised just before its FullScreenAd_Closed.
  AdsEvent RewardedAd_FailedToShow;
  bool _UseRemoteConfig = false;
  bool _TestMode = true;  // published test units; the facade overwrites it at its creation
  bool StopShowingAdsOnLowEndDevices = false;
  int minRamSize_GB = 1;
  float deviceRam = 0;  // megabytes, measured at start
  bool lowRam = false;  // every ad operation then refuses with "LowRAM"
  // Network initialisation, process-wide: unset, false while it runs, true once done.
  static inline std::optional<bool> _isInitialized;

  // Banners (one entry per banner unit, created at start).
  std::vector<std::unique_ptr<engine::ads::BannerView>> _bannerViews;
  std::vector<bool> _bannerLoaded;
  std::vector<bool> _bannerShowing;
  std::vector<bool> _bannerShowingForAllADs;
  std::vector<std::string> _BannerAdId;
  engine::SceneArray<_bannerAd> _BannerAdUnit;

  // Full-screen formats (one slot per unit, created at start; a slot holds a loaded ad or null).
  std::vector<std::shared_ptr<engine::ads::InterstitialAd>> _interstitialAd;
  std::vector<std::string> InterstitialAdId;
  bool isShowingInterstitial = false;
  engine::SceneArray<_InterstitialAd> _InterstitialAdUnit;

  std::vector<std::shared_ptr<engine::ads::RewardedAd>> _rewardedAd;
  std::vector<std::string> RewardedAdId;
  bool isShowingRewarded = false;
  engine::SceneArray<_RewardedAd> _RewardedAdUnit;

  std::vector<std::shared_ptr<engine::ads::RewardedInterstitialAd>> _rewardedInterstitialAd;
  std::vector<std::string> RewardedInterstitialAdId;
  bool isShowingRewardedInterstitial = false;
  engine::SceneArray<_RewardedInterstitalAd> _RewardedInterstitalAdUnit;

  // App-open ad.
  static constexpr std::chrono::hours TIMEOUT{4};  // lifetime of a loaded app-open ad
  engine::Clock::TimePoint _expireTime = engine::Clock::TimePoint::min();
  std::shared_ptr<engine::ads::AppOpenAd> _appOpenAd;  // kept after it was shown
  std::string _AppOpenAdId;
  bool isShowingAppopen = false;
  bool CanShowAppOpen = true;
  bool CanShowAppOpenAtStartup = false;  // cleared when the start-up window closes
  int SecondsLimitToShowAppOpen = 3;     // game seconds
  _appOpen _AppOpenAdUnit;

  // A diagnostic line: written as an ordinary line while the facade exists with DebugMode on.
  void PrintStatus(const std::string& text, bool errorLog);
  void RemoteConfigUpdate();
  void JsonDataUpdate();

  // Start-up.
  void InitializeMobileAds();

  // Banners.
  void Show_BannerAd(int index);
  void Hide_BannerAd(int index);
  void Destroy_BannerAd(int index);
  void LoadAndShow_BannerAd(int index);
  void HideActiveBanners();
  void ShowActiveBanners();
  bool CanShowBanner(int index);
  bool CanHideBanner(int index);
  void Hide_BannerAdForADs(int index);

  // Full-screen formats.
  void RequestAndLoadInterstitialAd(int index);
  void ShowInterstitialAd(int index);
  void DestroyInterstitialAd(int index);
  void RequestAndLoadRewardedAd(int index);
  void ShowRewardedAd(int index, AdCallback reward, AdCallback failed);
  void DestroyRewardedlAd(int index);
  void RequestAndLoadRewarded_InterstitalAd(int index);
  void ShowRewardedInterstitalAd(int index, AdCallback reward, AdCallback failed);
  void DestroyRewarded_InterstitalAd(int index);
  bool AnyFullScreenAdShowing() const;

  // App-open ad and app state.
  void LoadAppOpenAd();
  void ShowAppOpenAdIfAvailable();
  void DestroyAppOpenAd();
  void OnAppStateChanged(engine::ads::AppState state);
  void RegisterEventHandlers(engine::ads::AppOpenAd& ad);
  bool AnyFullScreenAdShowing_Main() const;

  void Start() override;
  void OnDestroy() override;

  static void Describe(engine::TypeInfo<MainAdsManager>& t);

 private:
  // The first guards of the ad operations, each writing its diagnostic line when it refuses:
  // a low-memory device shows and loads nothing ("LowRAM"); a format whose unit is empty has
  // nothing to load or show (nullLine, or silently when it is "").
  bool LowRam();
  bool NoUnit(bool unitEmpty, const std::string& nullLine);
  // The banner queries' guards: LowRam, a banner unit configured, `index` within the banner
  // views and with an ad unit id; each refusal writes its diagnostic line.
  bool BannerAddressable(int index);
  // Unit configuration and the low-memory rule.
  void ConfigureUnits();
  void ApplyLowMemoryRule();
  void ConsentStep();
  void GatherConsent();
  // A copy of the ad set-up came and went (a return to the first scene): after a failed
  // initialisation this manager gathers consent again, and so starts the network again.
  void CopyCameAndWent();

  engine::Sequence StartupWindow();
  engine::Sequence InitiliazeAdUnits();
  engine::Sequence ReshowBanners(std::uint64_t generation);
  engine::Sequence ShowAppOpenAfterDelay();

  void AttachBannerHandlers(int index);
  void AttachInterstitialHandlers(int index);
  void AttachRewardedHandlers(int index);
  void AttachRewardedInterstitialHandlers(int index);
  void OnAppOpenLoaded(std::shared_ptr<engine::ads::AppOpenAd> ad,
                       std::optional<engine::ads::AdError> error);
  void ShowCover();

  // Analytics records.
  void SendShowRecord(const std::string& parameterName, const std::string& parameterValue);
  void SendPaidRecord(const engine::ads::AdValue& value, const std::string& formatLabel,
                      const std::string& unitId);

  // An SDK callback that reaches this manager only while it exists: f(manager, args...).
  template <class F>
  auto OnManager(F f) {
    return [self = engine::Ref<MainAdsManager>(this), f](const auto&... args) {
      if (MainAdsManager* m = self.get()) f(*m, args...);
    };
  }

  bool unitsConfigured_ = false;        // the id tables and slot arrays exist
  std::uint64_t reshowGeneration_ = 0;  // HideActiveBanners ends the pending re-shows
  // Loads under way and the ad on screen, per full-screen format (the app-open ad is slot 0).
  AdSlotLoads interstitialLoads_, rewardedLoads_, rewardedInterstitialLoads_, appOpenLoads_;
  bool started_ = false;  // the start-up has run (configured, or stopped before configuring)
  // Banners the game asked for before the start-up, shown once the units are configured.
  std::vector<int> bannersWanted_;
  bool consentStepReached_ = false;  // the start-up got as far as gathering consent
  int appStateSubscription_ = 0;     // 0: not subscribed
};
