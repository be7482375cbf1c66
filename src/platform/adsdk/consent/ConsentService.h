#pragma once
// The sandbox consent service: the engine system behind ConsentInformation and ConsentForm.
// Every engine gets one. Completions come in its EarlyUpdate, on the main thread, in real time.
//
// Status: at start the one remembered from an earlier run: the memory file in the data dir
// (SetMemoryPath) when it holds one, else settings "status". Every change is written back to
// the memory file, as a real consent service keeps its answer on the device; settings "reset"
// (or ResetMemory) forgets it. An update finds
// whether this user must be asked (settings "required", or the request's debug geography):
// not required -> NotRequired; required -> Obtained if the user has answered before, else
// Required. The consent form shows only while the status is Required; answering it either way
// makes the status Obtained (a choice was obtained). Headless the form answers itself from the
// settings in the next EarlyUpdate; with the "dialog" answer it waits for the window's dialog
// (FormShowing / AnswerConsentForm), which tests use too.
#include <functional>
#include <optional>
#include <string>

#include "platform/adsdk/RealtimeQueue.h"
#include "platform/adsdk/SandboxSettings.h"
#include "platform/adsdk/consent/ConsentRequestParameters.h"
#include "platform/adsdk/consent/ConsentStatus.h"
#include "platform/adsdk/consent/FormError.h"
#include "platform/core/System.h"

namespace engine {
class Engine;
}

namespace engine::consent {

class ConsentService : public System {
 public:
  using Completion = std::function<void(std::optional<FormError>)>;

  explicit ConsentService(Engine& engine);

  // The service of the running engine; throws EngineError when there is none.
  static ConsentService& Get();

  // Replaces the settings; the status becomes the remembered one of the settings.
  void Configure(const ads::SandboxSettings::Consent& settings);
  // Where the answer is remembered across runs ("" : nowhere). An answer found there becomes
  // the status, unless the settings ask for a reset, which deletes the file.
  void SetMemoryPath(std::string path);
  ads::SandboxSettings::Consent& settings() { return settings_; }

  ConsentStatus status() const { return status_; }
  // The player's answer to the last form (true: consent given), if one was answered.
  std::optional<bool> userConsent() const { return userConsent_; }

  // The window's dialog: a form waiting for the player.
  bool FormShowing() const { return static_cast<bool>(formWaiting_); }
  // Answers the waiting form; its completion follows in the next EarlyUpdate.
  void AnswerConsentForm(bool consent);

  void EarlyUpdate() override { queue_.Run(); }

 private:
  friend class ConsentInformation;
  friend class ConsentForm;

  void Update(const ConsentRequestParameters& parameters, Completion done);
  void LoadAndShowIfRequired(Completion done);
  void Reset();
  // Closes the waiting form with this answer; returns its completion (empty if none waits).
  Completion TakeAnswer(bool consent);
  void Remember() const;  // writes the status and answer to the memory file, if there is one

  ads::SandboxSettings::Consent settings_;
  ads::RealtimeQueue queue_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool updated_ = false;    // an update has succeeded since start or reset
  Completion formWaiting_;  // the completion of the form on screen
  std::optional<bool> userConsent_;
  std::string memoryPath_;
};

}  // namespace engine::consent
