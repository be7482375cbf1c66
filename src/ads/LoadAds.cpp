/*
 * Ties the interstitial and banner 2 to the panel through the facade; without an AdsController
 * both handlers do nothing.
 */
#include "ads/LoadAds.h"

#include "ads/AdsController.h"

void LoadAds::OnEnable() {
  if (AdsController* ads = AdsController::Instance.get()) {
    ads->ShowInterstitialAd_Loading_Main();
    ads->ShowBannerAd_Main(2);
  }
}

void LoadAds::OnDisable() {
  if (AdsController* ads = AdsController::Instance.get()) ads->HideBannerAd_Main(2);
}

void LoadAds::Describe(engine::TypeInfo<LoadAds>&) {}

BUSGAME_REGISTER(LoadAds)
