/*
 * Loads app-open ads through the network's shared full-screen path, supplying a factory for the
 * concrete type and a completion that restores that type for the caller.
 */
#include "platform/adsdk/AppOpenAd.h"

#include "platform/adsdk/AdNetwork.h"

namespace engine::ads {

void AppOpenAd::Load(const std::string& unitId, const AdRequest& request,
                     LoadCompletion completion) {
  AdNetwork& network = AdNetwork::Get();
  network.LoadFullScreen(
      AdFormat::AppOpen, unitId, request,
      [unitId](AdNetwork& n) {
        return std::shared_ptr<FullScreenAd>(new AppOpenAd(n, AdFormat::AppOpen, unitId));
      },
      [completion = std::move(completion)](std::shared_ptr<FullScreenAd> ad,
                                           std::optional<AdError> error) {
        // The cast is valid because the factory above makes only AppOpenAd objects; a null ad
        // stays null.
        if (completion) completion(std::static_pointer_cast<AppOpenAd>(ad), std::move(error));
      });
}

}  // namespace engine::ads
