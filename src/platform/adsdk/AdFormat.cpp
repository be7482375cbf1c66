/*
 * Holds the fixed name and test unit id of each format, and recognises test ids by comparing
 * against that same mapping. A new format needs a case in both switches and an entry in the array.
 */
#include "platform/adsdk/AdFormat.h"

namespace engine::ads {
namespace {

// IsTestUnit walks this list, so a format left out would have its test id taken for an ordinary
// unit id.
constexpr AdFormat kFormats[] = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                                 AdFormat::RewardedInterstitial, AdFormat::AppOpen};

}  // namespace

const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "Banner";
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::Rewarded:
      return "Rewarded";
    case AdFormat::RewardedInterstitial:
      return "RewardedInterstitial";
    case AdFormat::AppOpen:
      return "AppOpen";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Unknown";
}

const char* TestUnitId(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "sandbox-banner-test";
    case AdFormat::Interstitial:
      return "sandbox-interstitial-test";
    case AdFormat::Rewarded:
      return "sandbox-rewarded-test";
    case AdFormat::RewardedInterstitial:
      return "sandbox-rewarded-interstitial-test";
    case AdFormat::AppOpen:
      return "sandbox-app-open-test";
  }
  return "";
}

bool IsTestUnitOf(std::string_view unitId, AdFormat format) {
  // Compares the characters, not the pointers; the match is exact and case-sensitive.
  return unitId == TestUnitId(format);
}

bool IsTestUnit(std::string_view unitId) {
  for (AdFormat f : kFormats)
    if (IsTestUnitOf(unitId, f)) return true;
  return false;
}

}  // namespace engine::ads
