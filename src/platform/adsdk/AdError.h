#pragma once
// An error of the ad network: a failed load, or a full-screen ad that failed to open.
#include <string>

namespace engine::ads {

struct AdError {
  // Codes the sandbox gives on its own; a forced error from the settings keeps its code.
  static constexpr int kInternalError = 0;
  static constexpr int kInvalidRequest = 1;  // empty ad unit id
  static constexpr int kNetworkError = 2;
  static constexpr int kNoFill = 3;            // the fill-rate draw came up empty
  static constexpr int kFormatMismatch = 4;    // a test unit of another format
  static constexpr int kAdReused = 5;          // a full-screen ad shown a second time
  static constexpr int kAnotherAdShowing = 6;  // one full-screen ad at a time
  static constexpr int kAdExpired = 7;         // a full-screen ad shown after it expired
  static constexpr const char* kDomain = "engine.ads";

  int code = kInternalError;
  std::string message;
  std::string domain = kDomain;

  // The full text form: {"code":3,"domain":"engine.ads","message":"No fill."}
  std::string ToString() const;

  bool operator==(const AdError&) const = default;
};

}  // namespace engine::ads
