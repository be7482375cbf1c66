#pragma once
// The consent step of the ad start-up: updates the user's consent information and shows the
// consent form when the user must answer it. Completions come on the main thread, in a later
// frame; they capture nothing of this behaviour, so they are safe after it has gone.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

class MobileAdsConsentController : public engine::Behaviour {
 public:
  // Receives the error text of a failed step, or nothing.
  using Completion = std::function<void(std::optional<std::string> error)>;

  // Called when the consent form was shown and closed without an error; nothing sets it.
  static inline std::function<void()> Showform;

  // Ads may be requested: consent obtained, or not required for this user.
  bool CanRequestAds() const;

  // Updates the consent information and, when needed, shows the form; onComplete hears the
  // outcome once: an error text, or nothing when ads may be requested or the form was answered.
  void GatherConsent(Completion onComplete);
  // Shows the consent form again if it is required; onComplete hears only an error.
  void ShowPrivacyOptionsForm(Completion onComplete);

  static void Describe(engine::TypeInfo<MobileAdsConsentController>& t);
};
