/*
 * Passes the form request to the running engine's ConsentService, whose Get throws EngineError
 * when no engine runs.
 */
#include "platform/adsdk/consent/ConsentForm.h"

#include "platform/adsdk/consent/ConsentService.h"

namespace engine::consent {

void ConsentForm::LoadAndShowConsentFormIfRequired(
    std::function<void(std::optional<FormError>)> onComplete) {
  ConsentService::Get().LoadAndShowIfRequired(std::move(onComplete));
}

}  // namespace engine::consent
