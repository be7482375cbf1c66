/*
 * Forwards each static call to the AnalyticsService that Get returns, keeping no state here. Both
 * LogEvent overloads end in the same service call, with an empty parameter map or a map of one
 * entry.
 */
#include "platform/analytics/Analytics.h"

#include "platform/analytics/AnalyticsService.h"

namespace engine::analytics {

void Analytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) {
  AnalyticsService::Get().CheckDependencies(std::move(onComplete));
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
  AnalyticsService::Get().SetCollectionEnabled(enabled);
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
  AnalyticsService::Get().SetUserProperty(name, value);
}

void Analytics::SetSessionTimeoutDuration(std::chrono::milliseconds timeout) {
  AnalyticsService::Get().SetSessionTimeout(timeout);
}

void Analytics::LogEvent(const std::string& name) {
  AnalyticsService::Get().LogEvent(name, {});
}

// AnalyticsReport takes ad types and revenue only from events with exactly one parameter, the
// shape this overload logs.
void Analytics::LogEvent(const std::string& name, const std::string& parameterName,
                         const std::string& parameterValue) {
  AnalyticsService::Get().LogEvent(name, {{parameterName, parameterValue}});
}

}  // namespace engine::analytics
