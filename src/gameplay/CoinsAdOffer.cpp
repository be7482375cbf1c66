/*
 * Trades one rewarded ad for a second payment of the level's coins. Offer arms the button; Watch
 * subscribes to the ad manager's events, requests the ad and leaves the outcome to callbacks.
 * Whichever outcome comes first sets settled_, which keeps Ended from reporting another, and
 * StopListening then drops the subscriptions.
 */
#include "gameplay/CoinsAdOffer.h"

#include "ads/AdsController.h"
#include "ads/MainAdsManager.h"
#include "gameplay/SavedProgress.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

std::string CoinsAdOffer::PaidText(int coins) {
  return "Thank you for watching: +" + std::to_string(coins) + " coins.";
}

void CoinsAdOffer::Offer(int coins) {
  // Until the button is tapped, a further offer replaces the amount.
  if (coins <= 0 || taken_) return;
  coins_ = coins;
  button->SetActive(true);
}

void CoinsAdOffer::Watch() {
  if (coins_ == 0 || taken_) return;
  taken_ = true;
  button->SetActive(false);
  AdsController* ads = AdsController::Instance.get();
  MainAdsManager* manager = ads ? ads->_mainAdsManager.get() : nullptr;
  if (!manager) {
    settled_ = true;
    return Say(kNoAd);
  }
  manager_ = manager;
  // The callbacks reach this object through a Ref and test it, since it may be gone when they run.
  engine::Ref<CoinsAdOffer> self(this);
  // Subscribed before the ad is requested, so an event raised during the request is heard too.
  closedId_ = manager->FullScreenAd_Closed.Subscribe([self] {
    if (CoinsAdOffer* o = self.get()) o->Ended();
  });
  failedId_ = manager->RewardedAd_FailedToShow.Subscribe([self] {
    // Only noted here; Ended chooses the message from it when the close event arrives.
    if (CoinsAdOffer* o = self.get()) o->notShown_ = true;
  });
  // Copied into the reward callback, so paying doesn't depend on this object.
  const int coins = coins_;
  ads->ShowRewardedAd_Main(
      [self, coins] {
        // Paid by the reward itself: it lands even when the panel is gone by now.
        SavedProgress::AddCoins(engine::Engine::Current().store(), coins);
        if (CoinsAdOffer* o = self.get()) {
          o->settled_ = true;
          o->Say(PaidText(coins));
          o->StopListening();
        }
      },
      [self] {
        if (CoinsAdOffer* o = self.get()) {
          o->settled_ = true;
          o->Say(kNoAd);
          o->StopListening();
        }
      });
  // A refusal that calls neither (another full-screen ad is up, no rewarded unit): no ad came.
  if (!settled_ && !manager->AnyFullScreenAdShowing()) {
    settled_ = true;
    Say(kNoAd);
    StopListening();
  }
}

void CoinsAdOffer::Ended() {
  // A close that follows the reward must not replace the thank-you text.
  if (settled_) return;
  settled_ = true;
  Say(notShown_ ? kNotShown : kClosedEarly);
  StopListening();
}

void CoinsAdOffer::Say(const std::string& text) {
  notice->text = text;
}

void CoinsAdOffer::StopListening() {
  if (MainAdsManager* manager = manager_.get()) {
    manager->FullScreenAd_Closed.Unsubscribe(closedId_);
    manager->RewardedAd_FailedToShow.Unsubscribe(failedId_);
  }
  // Makes a repeated call, such as the one from OnDestroy, do nothing.
  manager_ = nullptr;
}

void CoinsAdOffer::OnDestroy() {
  StopListening();
}

void CoinsAdOffer::Describe(engine::TypeInfo<CoinsAdOffer>& t) {
  t.field("button", &CoinsAdOffer::button);
  t.field("notice", &CoinsAdOffer::notice);
  t.op("Watch", &CoinsAdOffer::Watch);
}

BUSGAME_REGISTER(CoinsAdOffer)
