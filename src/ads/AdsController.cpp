#include "ads/AdsController.h"

#include <cstdio>

#include "gameplay/SavedProgress.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"

namespace {

// Whole seconds as the countdown shows them: "5", "4", ...
std::string Seconds(float t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(t));
  return buf;
}

}  // namespace

void AdsController::Awake() {
  if (!Instance) {
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
  } else {
    engine::Destroy(gameObject());
  }
  // Copying TestMode into the manager is a manager step; without a manager there is nothing
  // to copy it into.
  engine::KeyValueStore& store = engine().store();
  if (store.HasKey(SavedProgress::AdsRemoved))
    _adsRemoved = store.GetInt(SavedProgress::AdsRemoved) == 1;
}

void AdsController::Start() {
  _LoadingAdStuff._Timer_Panel->SetActive(false);
}

void AdsController::ShowBannerAd_Main(int index) {
  ShowBanner_Main(index);
}

void AdsController::HideBannerAd_Main(int index) {
  HideBanner_Main(index);
}

void AdsController::HideAllBanners_Main() {
  for (int i = 0; i < BannerUnitCount(); ++i) HideBanner_Main(i);
}

void AdsController::ShowInterstitialAd_Loading_Main() {
  ShowInterstitial_Loading_Main(0);
}

void AdsController::ShowBanner_Main(int index) {
  if (_adsRemoved) return;
  ManagerShowBanner(index);
}

void AdsController::HideBanner_Main(int index) {
  if (_adsRemoved) return;
  ManagerHideBanner(index);
}

void AdsController::ShowInterstitial_Loading_Main(int index) {
  if (InterstitialUnitsMissing()) {
    PrintStatus("_InterstitialAdUnit is Null", true);
    return;
  }
  if (_adsRemoved) return;
  StartSequence(Countdown_Main(index));
}

void AdsController::PrintStatus(const std::string& text, bool) {
  if (DebugMode) engine::Log::Info(text);
}

// The loading countdown. It counts real seconds, so it runs while it holds the time scale at 0;
// at its end the time scale is 1, whatever it was before.
engine::Sequence AdsController::Countdown_Main(int index) {
  _LoadingAdStuff._Timer_Panel->SetActive(true);
  _LoadingAdStuff._BackGround->SetActive(_LoadingAdStuff.ShowBackground);
  engine::Time::timeScale = _LoadingAdStuff.PauseTimeScale ? 0.0f : 1.0f;
  if (!InterstitialLoaded(index)) ManagerRequestInterstitial(index);
  float t = static_cast<float>(_LoadingAdStuff._CountdownTime);
  while (t > 0) {
    _LoadingAdStuff._CountdownDisplay->text = Seconds(t);
    co_await engine::WaitRealtime{1};
    if (_LoadingAdStuff.ShowWhenLoaded && InterstitialLoaded(index)) {
      t = 0;
    } else {
      t -= 1;
    }
  }
  _LoadingAdStuff._CountdownDisplay->text = "0";
  _LoadingAdStuff._Timer_Panel->SetActive(false);
  engine::Time::timeScale = 1.0f;
  if (InterstitialCanShow(index)) ManagerShowInterstitial(index);
}

// Manager steps. The advertising manager is not in this build yet: without it no banner or
// interstitial unit is configured, nothing ever loads, and requests go nowhere.
int AdsController::BannerUnitCount() const {
  return 0;
}

bool AdsController::InterstitialUnitsMissing() const {
  return false;
}

bool AdsController::InterstitialLoaded(int) const {
  return false;
}

bool AdsController::InterstitialCanShow(int) const {
  return false;
}

void AdsController::ManagerShowBanner(int) {}

void AdsController::ManagerHideBanner(int) {}

void AdsController::ManagerRequestInterstitial(int) {}

void AdsController::ManagerShowInterstitial(int) {}

void AdsController::Describe(engine::TypeInfo<AdsController>& t) {
  t.field("TestMode", &AdsController::TestMode);
  t.field("DebugMode", &AdsController::DebugMode);
  t.field("_LoadingAdStuff._Timer_Panel", &AdsController::_LoadingAdStuff,
          &_loadingAdStuff::_Timer_Panel);
  t.field("_LoadingAdStuff._BackGround", &AdsController::_LoadingAdStuff,
          &_loadingAdStuff::_BackGround);
  t.field("_LoadingAdStuff._CountdownDisplay", &AdsController::_LoadingAdStuff,
          &_loadingAdStuff::_CountdownDisplay);
  t.field("_LoadingAdStuff._CountdownTime", &AdsController::_LoadingAdStuff,
          &_loadingAdStuff::_CountdownTime);
  t.field("_LoadingAdStuff.ShowWhenLoaded", &AdsController::_LoadingAdStuff,
          &_loadingAdStuff::ShowWhenLoaded);
  t.field("_LoadingAdStuff.ShowBackground", &AdsController::_LoadingAdStuff,
          &_loadingAdStuff::ShowBackground);
  t.field("_LoadingAdStuff.PauseTimeScale", &AdsController::_LoadingAdStuff,
          &_loadingAdStuff::PauseTimeScale);
  t.field("BlackBackgroundImage", &AdsController::BlackBackgroundImage);
  t.op("ShowBannerAd_Main", &AdsController::ShowBannerAd_Main);
  t.op("HideBannerAd_Main", &AdsController::HideBannerAd_Main);
  t.op("HideAllBanners_Main", &AdsController::HideAllBanners_Main);
  t.op("ShowInterstitialAd_Loading_Main", &AdsController::ShowInterstitialAd_Loading_Main);
  t.op("ShowBanner_Main", &AdsController::ShowBanner_Main);
  t.op("HideBanner_Main", &AdsController::HideBanner_Main);
  t.op("ShowInterstitial_Loading_Main", &AdsController::ShowInterstitial_Loading_Main);
}

BUSGAME_REGISTER(AdsController)
