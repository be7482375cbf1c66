/*
 * Loads a rewarded ad through the network's shared full-screen path, with a factory for the ad and
 * a completion that casts the result back.
 */
#include "platform/adsdk/RewardedAd.h"

#include "platform/adsdk/AdNetwork.h"

namespace engine::ads {

void RewardedAd::Load(const std::string& unitId, const AdRequest& request,
                      LoadCompletion completion) {
  AdNetwork& network = AdNetwork::Get();
  network.LoadFullScreen(
      AdFormat::Rewarded, unitId, request,
      [unitId](AdNetwork& n) {
        // The reward is read from the settings when this factory runs, not when Load is called.
        return std::shared_ptr<FullScreenAd>(new RewardedAd(n, unitId, n.settings().reward.reward));
      },
      [completion = std::move(completion)](std::shared_ptr<FullScreenAd> ad,
                                           std::optional<AdError> error) {
        if (completion) completion(std::static_pointer_cast<RewardedAd>(ad), std::move(error));
      });
}

}  // namespace engine::ads
