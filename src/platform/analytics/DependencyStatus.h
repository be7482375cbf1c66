#pragma once
// The result of the analytics service's dependency check.
#include <optional>
#include <string_view>

namespace engine::analytics {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};

// The enumerator's name: "Available", "UnavailableOther", ...
const char* ToString(DependencyStatus status);
std::optional<DependencyStatus> DependencyStatusFromString(std::string_view name);

}  // namespace engine::analytics
