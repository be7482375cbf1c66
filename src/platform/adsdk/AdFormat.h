#pragma once
// The ad formats of the sandbox network and the test ad units it publishes for each.
#include <string_view>

namespace engine::ads {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

// "Banner", "Interstitial", "Rewarded", "RewardedInterstitial", "AppOpen".
const char* ToString(AdFormat format);

// The network's published test unit of a format ("sandbox-banner-test", ...). Any unit id loads
// in the sandbox; a test unit of one format asked for as another fails like a mismatched unit.
const char* TestUnitId(AdFormat format);

// The format whose test unit this is, if it is one.
bool IsTestUnitOf(std::string_view unitId, AdFormat format);
bool IsTestUnit(std::string_view unitId);

}  // namespace engine::ads
