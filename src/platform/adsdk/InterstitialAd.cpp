/*
 * Gives the network's shared full-screen load what is particular to interstitials: a factory for
 * the ad and a completion that casts the result back.
 */
#include "platform/adsdk/InterstitialAd.h"

#include "platform/adsdk/AdNetwork.h"

namespace engine::ads {

void InterstitialAd::Load(const std::string& unitId, const AdRequest& request,
                          LoadCompletion completion) {
  AdNetwork& network = AdNetwork::Get();
  network.LoadFullScreen(
      AdFormat::Interstitial, unitId, request,
      [unitId](AdNetwork& n) {
        // Uses plain new because std::make_shared cannot reach the protected constructor.
        return std::shared_ptr<FullScreenAd>(new InterstitialAd(n, AdFormat::Interstitial, unitId));
      },
      [completion = std::move(completion)](std::shared_ptr<FullScreenAd> ad,
                                           std::optional<AdError> error) {
        // A null ad stays null through the cast.
        if (completion) completion(std::static_pointer_cast<InterstitialAd>(ad), std::move(error));
      });
}

}  // namespace engine::ads
