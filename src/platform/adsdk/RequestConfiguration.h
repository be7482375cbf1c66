#pragma once
// Settings that apply to every later ad request. The sandbox serves test ads whatever they say;
// it keeps them so the game's set-up can be checked.
#include <string>
#include <vector>

namespace engine::ads {

enum class TagForChildDirectedTreatment { Unset, False, True };
enum class TagForUnderAgeOfConsent { Unset, False, True };

struct RequestConfiguration {
  TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unset;
  TagForUnderAgeOfConsent tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::Unset;
  std::vector<std::string> testDeviceIds;

  bool operator==(const RequestConfiguration&) const = default;
};

}  // namespace engine::ads
