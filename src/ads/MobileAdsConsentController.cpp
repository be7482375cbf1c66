/*
 * Runs the consent step as a chain of callbacks: update the consent information, stop if ads may
 * already be requested, otherwise let the SDK show its form if one is required. Each ending
 * reports through the caller's completion, which the lambdas copy, so no state is kept in the
 * object.
 */
#include "ads/MobileAdsConsentController.h"

#include "platform/adsdk/consent/ConsentForm.h"
#include "platform/adsdk/consent/ConsentInformation.h"
#include "platform/core/Log.h"

using engine::consent::ConsentForm;
using engine::consent::ConsentInformation;
using engine::consent::FormError;

bool MobileAdsConsentController::CanRequestAds() const {
  return ConsentInformation::CanRequestAds();
}

void MobileAdsConsentController::GatherConsent(Completion onComplete) {
  engine::Log::Info("Gathering consent.");
  // Without a completion nothing is updated or shown, as the outcome would have no receiver.
  if (!onComplete) return;
  engine::consent::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  parameters.consentDebugSettings.debugGeography = engine::consent::DebugGeography::Disabled;
  ConsentInformation::Update(parameters, [onComplete](std::optional<FormError> error) {
    if (error) {
      onComplete(error->message);
      return;
    }
    engine::Log::Info("Consent information updated.");
    if (ConsentInformation::CanRequestAds()) {
      onComplete(std::nullopt);
      return;
    }
    ConsentForm::LoadAndShowConsentFormIfRequired([onComplete](std::optional<FormError> formError) {
      if (formError) {
        onComplete(formError->message);
        return;
      }
      // An empty outcome after this point means only that the form step ended without an error;
      // whether ads may be requested is still answered by CanRequestAds.
      if (Showform) Showform();
      // The form has been answered: gathering is complete, so the network starts in this
      // run rather than at the next start of the app.
      onComplete(std::nullopt);
    });
  });
}

void MobileAdsConsentController::ShowPrivacyOptionsForm(Completion onComplete) {
  engine::Log::Info("Showing privacy options form.");
  if (!onComplete) return;
  // Success is silent, so a caller cannot wait on onComplete to learn that the form has closed.
  ConsentForm::LoadAndShowConsentFormIfRequired([onComplete](std::optional<FormError> error) {
    if (error) onComplete(error->message);
  });
}

void MobileAdsConsentController::Describe(engine::TypeInfo<MobileAdsConsentController>&) {}

BUSGAME_REGISTER(MobileAdsConsentController)
