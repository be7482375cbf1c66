/*
 * A stateless front to the running engine's ConsentService, so all calls throw EngineError without
 * one. CanRequestAds reads the status afresh on each call, and both Unknown and Required count as
 * no.
 */
#include "platform/adsdk/consent/ConsentInformation.h"

#include "platform/adsdk/consent/ConsentService.h"

namespace engine::consent {

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                std::function<void(std::optional<FormError>)> onComplete) {
  ConsentService::Get().Update(parameters, std::move(onComplete));
}

ConsentStatus ConsentInformation::GetConsentStatus() {
  return ConsentService::Get().status();
}

bool ConsentInformation::CanRequestAds() {
  const ConsentStatus s = GetConsentStatus();
  return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

void ConsentInformation::Reset() {
  ConsentService::Get().Reset();
}

}  // namespace engine::consent
