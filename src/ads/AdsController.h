#pragma once
// The advertising facade: the one object through which the game asks for ads. It survives scene
// loads, publishes itself in Instance, carries the "AdsRemoved" switch, and puts a loading
// countdown in front of interstitials. The countdown counts real seconds and holds the time
// scale at 0 while it runs, so the caller's game-time waits go on only after it.
//
// The work behind the calls is done by the advertising manager. Every step that needs it goes
// through the private manager steps below, which do nothing while the facade has no manager.
#include <string>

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

  void ShowBanner_Main(int index);
  void HideBanner_Main(int index);
  void ShowInterstitial_Loading_Main(int index);
  // A diagnostic line: written to the log as an ordinary line only while DebugMode is on.
  void PrintStatus(const std::string& text, bool errorLog);

  void Awake() override;
  void Start() override;

  static void Describe(engine::TypeInfo<AdsController>& t);

 private:
  engine::Sequence Countdown_Main(int index);

  // Manager steps: each does nothing (or answers "none") while there is no manager.
  int BannerUnitCount() const;
  // True when the manager has no interstitial unit; a missing manager is not reported.
  bool InterstitialUnitsMissing() const;
  bool InterstitialLoaded(int index) const;
  bool InterstitialCanShow(int index) const;
  void ManagerShowBanner(int index);
  void ManagerHideBanner(int index);
  void ManagerRequestInterstitial(int index);
  void ManagerShowInterstitial(int index);
};
