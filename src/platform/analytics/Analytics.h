#pragma once
// The analytics service's operations (AnalyticsService explains the local behaviour). Use after
// CheckAndFixDependenciesAsync has reported Available.
#include <chrono>
#include <functional>
#include <string>

#include "platform/analytics/DependencyStatus.h"

namespace engine::analytics {

class Analytics {
 public:
  // The predefined user property naming how the user signed up.
  static constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

  // Completes in a later EarlyUpdate, on the main thread.
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete);
  static void SetAnalyticsCollectionEnabled(bool enabled);
  static void SetUserProperty(const std::string& name, const std::string& value);
  static void SetSessionTimeoutDuration(std::chrono::milliseconds timeout);
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const std::string& parameterName,
                       const std::string& parameterValue);
};

}  // namespace engine::analytics
