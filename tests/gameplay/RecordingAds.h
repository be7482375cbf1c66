#pragma once
// The advertising facade with its game-facing calls written to the log as "ads: <call>", so a
// test sees what the game asked and in which order; each call then does what the facade does.
#include <string>

#include "ads/AdsController.h"
#include "platform/core/Log.h"

class RecordingAds : public AdsController {
 public:
  void ShowBannerAd_Main(int index) override {
    engine::Log::Info("ads: ShowBannerAd_Main(" + std::to_string(index) + ")");
    AdsController::ShowBannerAd_Main(index);
  }
  void HideBannerAd_Main(int index) override {
    engine::Log::Info("ads: HideBannerAd_Main(" + std::to_string(index) + ")");
    AdsController::HideBannerAd_Main(index);
  }
  void HideAllBanners_Main() override {
    engine::Log::Info("ads: HideAllBanners_Main");
    AdsController::HideAllBanners_Main();
  }
  void ShowInterstitialAd_Loading_Main() override {
    engine::Log::Info("ads: ShowInterstitialAd_Loading_Main");
    AdsController::ShowInterstitialAd_Loading_Main();
  }
};
