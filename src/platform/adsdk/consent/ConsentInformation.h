#pragma once
// The user's consent state, kept by the consent service (ConsentService explains the sandbox's
// rules). Completions come in a later EarlyUpdate, on the main thread.
#include <functional>
#include <optional>

#include "platform/adsdk/consent/ConsentRequestParameters.h"
#include "platform/adsdk/consent/ConsentStatus.h"
#include "platform/adsdk/consent/FormError.h"

namespace engine::consent {

class ConsentInformation {
 public:
  // Asks the service whether this user must be asked; completes with an error or nothing.
  static void Update(const ConsentRequestParameters& parameters,
                     std::function<void(std::optional<FormError>)> onComplete);
  static ConsentStatus GetConsentStatus();
  // Ads may be requested: the status is Obtained or NotRequired.
  static bool CanRequestAds();
  // Forgets the status and any answer (testing the first-run flow again).
  static void Reset();
};

}  // namespace engine::consent
