/*
 * Converts dependency statuses to their names and back. ToString holds the only spelling of each
 * name, and the reverse lookup compares against it, so the two directions cannot drift apart.
 */
#include "platform/analytics/DependencyStatus.h"

namespace engine::analytics {
namespace {

// A new enumerator must be added here as well as to ToString, or its name will not be found by
// DependencyStatusFromString.
constexpr DependencyStatus kAll[] = {
    DependencyStatus::Available,
    DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid,
    DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission,
    DependencyStatus::UnavailableUpdateRequired,
    DependencyStatus::UnavailableUpdating,
    DependencyStatus::UnavailableOther,
};

}  // namespace

const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "UnavailableOther";
}

// The match is exact and case-sensitive: "available" or an empty name gives nullopt.
std::optional<DependencyStatus> DependencyStatusFromString(std::string_view name) {
  for (DependencyStatus s : kAll)
    if (name == ToString(s)) return s;
  return std::nullopt;
}

}  // namespace engine::analytics
