/*
 * Passes events on to the analytics service behind a single gate: both LogAnalyticsEvent overloads
 * test isInitialized, which Initialize_Analytics sets as its last step. The first handler to awake
 * takes the shared Instance, through which AnalyticsInitializer and the advertising manager reach
 * it.
 */
#include "ads/AnalyticsHandler.h"

#include <chrono>

#include "ads/AnalyticsInitializer.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using engine::analytics::Analytics;

void AnalyticsHandler::Awake() {
  if (!Instance) {
    Instance = this;
  } else {
    engine::Destroy(*this);
  }
}

void AnalyticsHandler::Initialize_Analytics() {
  engine::Log::Info("Enabling data collection.");
  Analytics::SetAnalyticsCollectionEnabled(true);
  engine::Log::Info("Set user properties.");
  Analytics::SetUserProperty(Analytics::kUserPropertySignUpMethod, "Store");
  Analytics::SetSessionTimeoutDuration(std::chrono::minutes(30));
  isInitialized = true;
}

void AnalyticsHandler::LogAnalyticsEvent(const std::string& eventName,
                                         const std::string& parameterName,
                                         const std::string& parameterValue) {
  if (isInitialized) Analytics::LogEvent(eventName, parameterName, parameterValue);
}

void AnalyticsHandler::LogAnalyticsEvent(const std::string& eventName) {
  // Stays empty when no initialiser exists, so the log line then begins with a space.
  std::string state;
  if (const AnalyticsInitializer* initializer = AnalyticsInitializer::Instance.get())
    state = initializer->_analyticsInitialized ? "True" : "False";
  // Written ahead of the gate, so an event that is dropped still leaves its name in the log.
  engine::Log::Info(state + " " + eventName);
  if (isInitialized) Analytics::LogEvent(eventName);
}

void AnalyticsHandler::Describe(engine::TypeInfo<AnalyticsHandler>& t) {
  t.op("LogAnalyticsEvent", static_cast<void (AnalyticsHandler::*)(const std::string&)>(
                                &AnalyticsHandler::LogAnalyticsEvent));
  t.op("Initialize_Analytics", &AnalyticsHandler::Initialize_Analytics);
}

BUSGAME_REGISTER(AnalyticsHandler)
