#pragma once
// A rewarded interstitial: an interstitial that also gives a reward when watched to the end.
// Closing it early (the close button) earns nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/adsdk/AdError.h"
#include "platform/adsdk/AdRequest.h"
#include "platform/adsdk/FullScreenAd.h"
#include "platform/adsdk/Reward.h"

namespace engine::ads {

class RewardedInterstitialAd : public FullScreenAd {
 public:
  using LoadCompletion =
      std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error)>;

  // Completes in a later EarlyUpdate with the ad, or with no ad and the load error.
  static void Load(const std::string& unitId, const AdRequest& request, LoadCompletion completion);

  // onReward runs just before the closed event when the reward has been earned.
  void Show(std::function<void(const Reward&)> onReward) { ShowAd(std::move(onReward)); }

  // What this ad gives (the sandbox settings' reward).
  const Reward& GetRewardItem() const { return reward_; }

 private:
  RewardedInterstitialAd(AdNetwork& network, std::string unitId, Reward reward)
      : FullScreenAd(network, AdFormat::RewardedInterstitial, std::move(unitId)),
        reward_(std::move(reward)) {}
  Reward reward_;
};

}  // namespace engine::ads
