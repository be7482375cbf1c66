/*
 * Forwards banner, interstitial and rewarded test actions to the shared ads controller, and offers
 * them by name through Describe. Each call looks the controller up afresh and does nothing if
 * there is none. A granted reward comes back to REWARD, which only logs it.
 */
#include "ads/Testingads.h"

#include "ads/AdsController.h"
#include "platform/core/Log.h"

void Testingads::ShowBanner(int index) {
  if (AdsController* ads = AdsController::Instance.get()) ads->ShowBannerAd_Main(index);
}

void Testingads::HideBanner(int index) {
  if (AdsController* ads = AdsController::Instance.get()) ads->HideBannerAd_Main(index);
}

void Testingads::DestroyBanner(int index) {
  if (AdsController* ads = AdsController::Instance.get()) ads->DestroyBanner_Main(index);
}

void Testingads::ShowInterStitial() {
  if (AdsController* ads = AdsController::Instance.get()) ads->ShowInterstitialAd_Alt();
}

void Testingads::ShowRewarded() {
  // The callback holds a Ref and not a bare this, so a reward that arrives after this object has
  // gone is dropped.
  if (AdsController* ads = AdsController::Instance.get())
    ads->ShowRewardedAd_Main([self = engine::Ref<Testingads>(this)] {
      if (Testingads* t = self.get()) t->REWARD();
    });
}

void Testingads::REWARD() {
  engine::Log::Info("REWARDED");
}

void Testingads::Describe(engine::TypeInfo<Testingads>& t) {
  t.op("ShowBanner", &Testingads::ShowBanner);
  t.op("HideBanner", &Testingads::HideBanner);
  t.op("DestroyBanner", &Testingads::DestroyBanner);
  t.op("ShowInterStitial", &Testingads::ShowInterStitial);
  t.op("ShowRewarded", &Testingads::ShowRewarded);
  t.op("REWARD", &Testingads::REWARD);
}

BUSGAME_REGISTER(Testingads)
