#pragma once
// An interstitial: a full-screen ad the user closes.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/adsdk/AdError.h"
#include "platform/adsdk/AdRequest.h"
#include "platform/adsdk/FullScreenAd.h"

namespace engine::ads {

class InterstitialAd : public FullScreenAd {
 public:
  using LoadCompletion =
      std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;

  // Completes in a later EarlyUpdate with the ad, or with no ad and the load error.
  static void Load(const std::string& unitId, const AdRequest& request, LoadCompletion completion);

  void Show() { ShowAd(nullptr); }

 private:
  using FullScreenAd::FullScreenAd;
};

}  // namespace engine::ads
