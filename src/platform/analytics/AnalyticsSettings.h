#pragma once
// How the local analytics service behaves (part of the sandbox settings file, or set by a test).
#include "platform/analytics/DependencyStatus.h"

namespace engine::analytics {

struct AnalyticsSettings {
  DependencyStatus dependencyStatus = DependencyStatus::Available;  // what the check reports
  double checkLatency = 0;  // real seconds until the check's completion
};

}  // namespace engine::analytics
