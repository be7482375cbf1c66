/*
 * Plays out the consent flow on a timed queue that EarlyUpdate runs. An update must succeed before
 * a form can show; it settles the status, and only Required leads on to a form. formWaiting_ holds
 * the caller's completion while a form is open, and TakeAnswer is the one place that closes the
 * form and records the answer.
 */
#include "platform/adsdk/consent/ConsentService.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineError.h"

namespace engine::consent {
namespace {

constexpr const char* kUpdateWho = "consent: ConsentInformation.Update completion";
constexpr const char* kFormWho = "consent: ConsentForm completion";

}  // namespace

// Reading settings_ here relies on its being declared before status_, since members are
// initialised in declaration order.
ConsentService::ConsentService(Engine&) : status_(settings_.status) {}

ConsentService& ConsentService::Get() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) throw EngineError("consent: no engine is running");
  auto* service = engine->GetSystem<ConsentService>();
  if (!service) throw EngineError("consent: the engine has no consent service");
  return *service;
}

void ConsentService::Configure(const ads::SandboxSettings::Consent& settings) {
  settings_ = settings;
  status_ = settings_.status;
}

void ConsentService::Update(const ConsentRequestParameters& parameters, Completion done) {
  // Decided now, like every sandbox outcome.
  const std::optional<FormError> error = settings_.updateError;
  bool required = settings_.required;
  // The debug geography overrides the "required" setting; for example, NotEEA gives NotRequired
  // even when the setting is true.
  switch (parameters.consentDebugSettings.debugGeography) {
    case DebugGeography::EEA:
      required = true;
      break;
    case DebugGeography::NotEEA:
      required = false;
      break;
    case DebugGeography::Disabled:
      break;
  }
  queue_.Post(settings_.updateLatency, kUpdateWho, [this, error, required, done] {
    // A failed update leaves the status and updated_ as they were. On success both are set before
    // the completion fires, so the callback can read the new status and ask for the form at once.
    if (!error) {
      updated_ = true;
      if (!required) {
        status_ = ConsentStatus::NotRequired;
      } else if (status_ != ConsentStatus::Obtained) {
        status_ = ConsentStatus::Required;
      }
    }
    ads::RealtimeQueue::Fire(kUpdateWho, done, error);
  });
}

void ConsentService::LoadAndShowIfRequired(Completion done) {
  auto finish = [this](Completion d, std::optional<FormError> e) {
    queue_.Post(0, kFormWho, [d, e] { ads::RealtimeQueue::Fire(kFormWho, d, e); });
  };
  if (!updated_) {
    finish(std::move(done), FormError{FormError::kInvalidOperation,
                                      "The consent information has not been updated."});
    return;
  }
  if (formWaiting_) {
    finish(std::move(done),
           FormError{FormError::kInvalidOperation, "A consent form is already showing."});
    return;
  }
  // Checked after formWaiting_ because the status stays Required while a form is open.
  if (status_ != ConsentStatus::Required) {
    finish(std::move(done), std::nullopt);  // nothing to ask
    return;
  }
  if (settings_.formError) {
    finish(std::move(done), settings_.formError);
    return;
  }
  formWaiting_ = std::move(done);
  using Answer = ads::SandboxSettings::Consent::FormAnswer;
  if (settings_.form == Answer::Dialog) return;
  // Headless: the form answers itself in the next EarlyUpdate.
  const bool consent = settings_.form == Answer::Accept;
  queue_.Post(0, kFormWho, [this, consent] {
    // TakeAnswer returns an empty completion if the form was already answered, so one request is
    // not completed twice.
    if (Completion d = TakeAnswer(consent)) ads::RealtimeQueue::Fire(kFormWho, d, std::nullopt);
  });
}

void ConsentService::AnswerConsentForm(bool consent) {
  Completion done = TakeAnswer(consent);
  if (!done) return;
  queue_.Post(0, kFormWho, [done] { ads::RealtimeQueue::Fire(kFormWho, done, std::nullopt); });
}

ConsentService::Completion ConsentService::TakeAnswer(bool consent) {
  if (!formWaiting_) return nullptr;
  Completion done = std::move(formWaiting_);
  // A moved-from std::function has an unspecified value, so it is cleared explicitly for
  // FormShowing to turn false.
  formWaiting_ = nullptr;
  status_ = ConsentStatus::Obtained;
  userConsent_ = consent;
  return done;
}

void ConsentService::Reset() {
  status_ = ConsentStatus::Unknown;
  updated_ = false;
  userConsent_.reset();
}

BUSGAME_REGISTER_SYSTEM(ConsentService, Consent)

}  // namespace engine::consent
