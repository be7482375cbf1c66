#pragma once
// Settings that apply to every later ad request. The sandbox serves test ads whatever they say;
// it keeps them so the game's set-up can be checked.
#include <string>
#include <vector>

namespace engine::ads {

enum class TagForChildDirectedTreatment { Unspecified, False, True };
enum class TagForUnderAgeOfConsent { Unspecified, False, True };

struct RequestConfiguration {
  TagForChildDirectedTreatment tagForChildDirectedTreatment =
      TagForChildDirectedTreatment::Unspecified;
  TagForUnderAgeOfConsent tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::Unspecified;
  std::vector<std::string> testDeviceIds;

  bool operator==(const RequestConfiguration&) const = default;
};

}  // namespace engine::ads
