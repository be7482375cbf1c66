#pragma once
// The consent form. Shown only while the consent status is Required; completes with nothing
// when it was not needed or has been answered, or with the error that kept it from showing
// (asked before a successful update, while another form shows, or the form failed to load).
#include <functional>
#include <optional>

#include "platform/adsdk/consent/FormError.h"

namespace engine::consent {

class ConsentForm {
 public:
  static void LoadAndShowConsentFormIfRequired(
      std::function<void(std::optional<FormError>)> onComplete);
};

}  // namespace engine::consent
