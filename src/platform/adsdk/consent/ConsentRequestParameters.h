#pragma once
// What an update of the consent information is asked with.
#include <string>
#include <vector>

namespace engine::consent {

// Pretend the device is in a region that needs consent (EEA) or not; Disabled uses the real
// answer (in the sandbox: the "required" setting).
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings consentDebugSettings;
};

}  // namespace engine::consent
