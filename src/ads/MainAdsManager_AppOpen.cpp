// The advertising manager's app-open ad: loaded once the network is initialised, shown when the
// app comes back to the foreground while it is younger than four hours (by the device's local
// clock) and no other full-screen ad is on screen.
#include <string>

#include "ads/AdsController.h"
#include "ads/MainAdsManager.h"
#include "platform/adsdk/AdRequest.h"
#include "platform/core/Object.h"

using engine::Clock;
using engine::ads::AdError;
using engine::ads::AdValue;
using engine::ads::AppOpenAd;

namespace {

constexpr const char* kAppOpenFormatLabel = ", Formate = AppOpen, _AppOpen AdId = ";

}  // namespace

bool MainAdsManager::AnyFullScreenAdShowing_Main() const {
  return AnyFullScreenAdShowing();
}

void MainAdsManager::ShowCover() {
  if (AdsController* facade = AdsController::Instance.get())
    facade->BlackBackgroundImage->SetActive(true);
}

void MainAdsManager::LoadAppOpenAd() {
  PrintStatus("Loading app open ad.", false);
  if (LowRam()) return;
  if (!CanShowAppOpen) {
    PrintStatus("CanShowAppOpen =false", false);
    return;
  }
  if (auto why = appOpenLoads_.WhyNotLoad(0)) {
    PrintStatus(std::string("App open ad ") + *why, false);
    return;
  }
  const std::uint64_t ticket = appOpenLoads_.Begin(0);
  AppOpenAd::Load(_AppOpenAdId, {},
                  OnManager([ticket](MainAdsManager& m, const std::shared_ptr<AppOpenAd>& ad,
                                     const std::optional<AdError>& error) {
                    if (!m.appOpenLoads_.Finish(0, ticket)) {
                      if (ad) ad->Destroy();  // given up: not kept
                      return;
                    }
                    m.OnAppOpenLoaded(ad, error);
                  }));
}

void MainAdsManager::OnAppOpenLoaded(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
  if (error) {
    PrintStatus("App open ad failed to load an ad with error : " + error->ToString(), true);
    return;
  }
  if (!ad) {
    PrintStatus("Unexpected error: App open ad load event fired with  null ad and null error.",
                true);
    return;
  }
  PrintStatus("App open ad loaded ", false);
  // The ad it replaces goes, unless it is the one on screen (it is released when it closes).
  if (_appOpenAd && !appOpenLoads_.OnScreen(0)) _appOpenAd->Destroy();
  _appOpenAd = std::move(ad);
  _expireTime = Clock::Now() + TIMEOUT;
  RegisterEventHandlers(*_appOpenAd);
  if (CanShowAppOpenAtStartup) {
    ShowAppOpenAdIfAvailable();
    CanShowAppOpenAtStartup = false;
  }
}

void MainAdsManager::RegisterEventHandlers(AppOpenAd& ad) {
  ad.OnAdPaid = OnManager([](MainAdsManager& m, const AdValue& value) {
    m.SendPaidRecord(value, kAppOpenFormatLabel, m._AppOpenAdId);
  });
  ad.OnAdImpressionRecorded = OnManager(
      [](MainAdsManager& m) { m.PrintStatus("App open ad recorded an impression.", false); });
  ad.OnAdClicked =
      OnManager([](MainAdsManager& m) { m.PrintStatus("App open ad was clicked.", false); });
  ad.OnAdFullScreenContentOpened = OnManager([](MainAdsManager& m) {
    m.isShowingAppopen = true;
    m.ShowCover();
    m.PrintStatus("App open ad full screen content opened.", false);
  });
  ad.OnAdFullScreenContentClosed = OnManager([](MainAdsManager& m) {
    m.appOpenLoads_.ClearOnScreen();
    m.isShowingAppopen = false;
    m.FullScreenAd_Closed.Raise();
    m.LoadAppOpenAd();
    m.PrintStatus("App open ad full screen content closed.", false);
  });
  ad.OnAdFullScreenContentFailed = OnManager([](MainAdsManager& m, const AdError& error) {
    m.appOpenLoads_.ClearOnScreen();
    m.isShowingAppopen = false;
    m.FullScreenAd_Closed.Raise();
    m.LoadAppOpenAd();
    m.PrintStatus("App open ad failed to open full screen content with error : " + error.ToString(),
                  true);
  });
}

void MainAdsManager::ShowAppOpenAdIfAvailable() {
  const Clock::TimePoint now = Clock::Now();
  if (LowRam()) return;
  if (!CanShowAppOpen) {
    PrintStatus("CanShowAppOpen =false", false);
  } else if (AnyFullScreenAdShowing()) {
    PrintStatus("AnyFullScreenAdShowing == true", false);
  } else if (now > _expireTime) {
    DestroyAppOpenAd();
    PrintStatus("DateTime.Now > _expireTime ", false);
    // Expired, or never loaded: ask for a fresh one, so the run does not go without app-open
    // ads for good (unless one is on its way).
    if (!appOpenLoads_.WhyNotLoad(0)) LoadAppOpenAd();
  } else if (_appOpenAd && _appOpenAd->CanShowAd()) {
    ShowCover();
    isShowingAppopen = true;
    FullScreenAd_Shown.Raise();
    StartSequence(ShowAppOpenAfterDelay());
    PrintStatus("Showing app open ad.", false);
  } else {
    isShowingAppopen = false;
    LoadAppOpenAd();
    PrintStatus("App open ad is not ready yet.", false);
  }
}

// The cover goes up at once; the ad follows 0.3 s of real time later. An ad that went away
// meanwhile ends the announced showing at once, so the cover and the flag come back.
engine::Sequence MainAdsManager::ShowAppOpenAfterDelay() {
  co_await engine::WaitRealtime{0.3};
  if (_appOpenAd && _appOpenAd->CanShowAd()) {
    appOpenLoads_.SetOnScreen(0);
    _appOpenAd->Show();
    co_return;
  }
  isShowingAppopen = false;
  FullScreenAd_Closed.Raise();
}

void MainAdsManager::DestroyAppOpenAd() {
  if (LowRam()) return;
  if (!_appOpenAd || appOpenLoads_.OnScreen(0)) return;
  PrintStatus("Destroying app open ad.", false);
  _appOpenAd->Destroy();
  _appOpenAd.reset();
}

void MainAdsManager::OnAppStateChanged(engine::ads::AppState state) {
  if (LowRam()) return;
  PrintStatus(std::string("App State changed to : ") + engine::ads::ToString(state), false);
  if (state == engine::ads::AppState::Foreground) ShowAppOpenAdIfAvailable();
}
