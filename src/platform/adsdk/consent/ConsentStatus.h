#pragma once
// The user's consent state as the consent service knows it.
namespace engine::consent {

enum class ConsentStatus {
  Unknown,      // never asked on this device, or reset
  NotRequired,  // this user need not be asked
  Required,     // the user must answer the consent form before personalised ads
  Obtained,     // the user has answered the form (either way)
};

// "Unknown", "NotRequired", "Required", "Obtained".
const char* ToString(ConsentStatus status);

}  // namespace engine::consent
