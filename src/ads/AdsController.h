#pragma once
// The advertising facade: the one object through which the game asks for ads. It survives scene
// loads, publishes itself in Instance, carries the "AdsRemoved" switch, puts a loading countdown
// in front of full-screen ads and shows a cover image while one is on screen. The countdown
// counts real seconds and holds the time scale at 0 while it runs, so the caller's game-time
// waits go on only after it.
//
// The work behind the calls is done by the advertising manager (MainAdsManager). An operation
// that needs it does nothing while the facade has none. The "_Alt" forms belong to a second ad
// network that is not part of this build: they only write their diagnostic line.
#include <string>

#include "ads/AdCallback.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
class Text;
}  // namespace engine

class MainAdsManager;

class AdsController : public engine::Behaviour {
 public:
  // The loading panel and its countdown settings.
  struct _loadingAdStuff {
    engine::Ref<engine::Object> _Timer_Panel;  // hidden when the facade starts
    engine::Ref<engine::Object> _BackGround;   // backdrop behind the countdown
    engine::Ref<engine::Text> _CountdownDisplay;
    int _CountdownTime = 5;       // seconds counted down before the ad
    bool ShowWhenLoaded = false;  // end early once the ad has loaded
    bool ShowBackground = true;
    bool PauseTimeScale = true;  // time scale 0 during the countdown
  };

  // The live facade: the first one created. Never cleared.
  static inline engine::Ref<AdsController> Instance;

  bool TestMode = true;    // copied into the manager (test ad units)
  bool DebugMode = false;  // diagnostic lines reach the log only while on
  engine::Ref<MainAdsManager> _mainAdsManager;
  _loadingAdStuff _LoadingAdStuff;
  bool _adsRemoved = false;  // from "AdsRemoved": no banners, no interstitials
  engine::Ref<engine::Object> BlackBackgroundImage;  // cover while a full-screen ad shows

  // The game-facing calls: fire and forget. Virtual so that a test can watch what the game asks.
  virtual void ShowBannerAd_Main(int index);
  virtual void HideBannerAd_Main(int index);
  virtual void HideAllBanners_Main();
  virtual void ShowInterstitialAd_Loading_Main();

  // Banners and interstitials.
  void ShowBanner_Main(int index);
  void HideBanner_Main(int index);
  void DestroyBanner_Main(int index);
  void ShowInterstitial_Main(int index);
  void ShowInterstitialAd_Main();
  void ShowInterstitial_Loading_Main(int index);
  // The full-screen cover: banners step aside while a full-screen ad is on screen.
  void HideActiveBanners_All();
  void ShowActiveBanners_All();
  // A diagnostic line: written to the log as an ordinary line only while DebugMode is on.
  void PrintStatus(const std::string& text, bool errorLog);

  // Rewarded formats. They do not look at the "AdsRemoved" switch.
  void ShowRewardedAd_Main(int index, AdCallback reward, AdCallback failed);
  void ShowRewarded_Loading_Main(int index, AdCallback reward, AdCallback failed);
  void ShowRewardedInterstitialAd_Main(int index, AdCallback reward, AdCallback failed);
  void ShowRewardedAd_Main(AdCallback reward, AdCallback failed = nullptr);
  void ShowRewardedAd_Loading_Main(AdCallback reward, AdCallback failed = nullptr);
  void ShowRewardedInterstitialAd_Main(AdCallback reward, AdCallback failed = nullptr);

  // Network-neutral forms.
  void HideAllBanners_ALL();
  void ShowInterstitialAd_All();
  void ShowRewardedAd_All(AdCallback reward, AdCallback failed);
  void ShowRewardedInterstitialAd_All(AdCallback reward, AdCallback failed);
  void ShowInterstitialAd_Loading_All();
  void ShowRewardedAd_Loading_All(AdCallback reward, AdCallback failed);
  void ShowRewardedInterstitialAd_Loading_All(int index, AdCallback reward, AdCallback failed);

  // The second network's forms: each writes "Alt SDK is removed from project, Please Add".
  void ShowBanner_Alt(int index);
  void HideBanner_Alt(int index);
  void DestroyBanner_Alt(int index);
  void ShowInterstitialAd_Alt(int index);
  void ShowInterstitialAd_Loading_Alt(int index);
  void ShowRewardedAd_Alt(int index, AdCallback reward, AdCallback failed);
  void ShowRewardedAd_Loading_Alt(int index, AdCallback reward, AdCallback failed);
  void ShowRewardedInterstitialAd_Alt(int index, AdCallback reward, AdCallback failed);
  void HideAllBanners_Alt();
  void ShowBannerAd_Alt(int index);
  void HideBannerAd_Alt(int index);
  void ShowInterstitialAd_Alt();
  void ShowInterstitialAd_Loading_Alt();
  void ShowRewardedAd_Alt(AdCallback reward, AdCallback failed = nullptr);
  void ShowRewardedAd_Loading_Alt(AdCallback reward, AdCallback failed);
  void ShowRewardedInterstitialAd_Alt(AdCallback reward, AdCallback failed = nullptr);
  void ShowDebugger_Alt();

  // Test operations for controls wired in scenes.
  void Test_Reward();
  void Test_Reward_Alt();
  void Test_Reward_All();
  void Test_ShowReward_Main();
  void Test_ShowRewardLoading_Main();
  void Test_ShowRewardInter_Main();
  void Test_ShowReward_All();
  void Test_ShowRewardedInsterstitialAd_All();
  void Test_ShowRewardedAd_Loading_All();
  void Test_ShowReward_Alt();
  void Test_ShowRewardedAd_Loading_Alt();
  void Test_ShowRewardedInsterstitialAd_Alt();
  void scenechange();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  static void Describe(engine::TypeInfo<AdsController>& t);

 private:
  // What a countdown shows when it ends.
  struct CountdownEnd {
    bool rewarded = false;  // the rewarded forms, else the interstitial
    AdCallback reward, failed;
  };
  engine::Sequence Countdown_Main(int index, CountdownEnd end);

  // The facade's own test reward as a callback; it reaches the facade only while it exists.
  AdCallback RewardCallback(void (AdsController::*test)());
  void AltRemoved();

  // Slot queries on the manager: false without a manager or for an index outside the slots.
  bool InterstitialLoaded(int index) const;
  bool InterstitialCanShow(int index) const;
  bool RewardedLoaded(int index) const;
  bool RewardedCanShow(int index) const;
  bool RewardedInterstitialLoaded(int index) const;
  bool RewardedInterstitialCanShow(int index) const;

  int shownSubscription_ = 0;  // FullScreenAd_Shown / FullScreenAd_Closed subscriptions
  int closedSubscription_ = 0;
};
