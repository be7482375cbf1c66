#pragma once
// An app-open ad: a full-screen ad shown when the app comes back to the foreground. The
// game keeps track of its age itself; the sandbox does not expire it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/adsdk/AdError.h"
#include "platform/adsdk/AdRequest.h"
#include "platform/adsdk/FullScreenAd.h"

namespace engine::ads {

class AppOpenAd : public FullScreenAd {
 public:
  using LoadCompletion =
      std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;

  // Completes in a later EarlyUpdate with the ad, or with no ad and the load error.
  static void Load(const std::string& unitId, const AdRequest& request, LoadCompletion completion);

  void Show() { ShowAd(nullptr); }

 private:
  using FullScreenAd::FullScreenAd;
};

}  // namespace engine::ads
