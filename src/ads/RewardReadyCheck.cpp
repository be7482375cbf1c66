/*
 * Finds the button in Awake, then Start disables it and enables it again only if a rewarded ad is
 * held.
 */
#include "ads/RewardReadyCheck.h"

#include "ads/AdsController.h"
#include "ads/MainAdsManager.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

void RewardReadyCheck::Awake() {
  RewardedBtn = gameObject().GetComponent<engine::Button>();
}

void RewardReadyCheck::Start() {
  RewardedBtn->interactable = false;
  const AdsController* ads = AdsController::Instance.get();
  const MainAdsManager* manager = ads ? ads->_mainAdsManager.get() : nullptr;
  // The empty test guards the index: without configured slots there is no element 0.
  if (manager && !manager->_rewardedAd.empty() && manager->_rewardedAd[0])
    RewardedBtn->interactable = true;
}

void RewardReadyCheck::Describe(engine::TypeInfo<RewardReadyCheck>&) {}

BUSGAME_REGISTER(RewardReadyCheck)
