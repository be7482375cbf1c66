/*
 * Runs a chain of steps: Awake claims Instance and starts the dependency check, and the callback
 * stores the status, then either switches analytics on through AnalyticsHandler or logs an error.
 */
#include "ads/AnalyticsInitializer.h"

#include <string>

#include "ads/AnalyticsHandler.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

using engine::analytics::DependencyStatus;

void AnalyticsInitializer::Awake() {
  if (Instance) return;
  Instance = this;
  if (!gameObject().parent()) engine::DontDestroyOnLoad(gameObject());
  OnAnalytics();
}

void AnalyticsInitializer::OnAnalytics() {
  engine::analytics::Analytics::CheckAndFixDependenciesAsync(
      [self = engine::Ref<AnalyticsInitializer>(this)](DependencyStatus status) {
        // The check can outlast this object, so the callback holds a Ref and stops when the
        // initialiser is gone.
        AnalyticsInitializer* initializer = self.get();
        if (!initializer) return;
        initializer->_dependencyStatus = status;
        if (status == DependencyStatus::Available) {
          initializer->InitializeAnalytics();
        } else {
          engine::Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                             engine::analytics::ToString(status));
        }
      });
}

void AnalyticsInitializer::InitializeAnalytics() {
  // AnalyticsHandler prints this flag in front of event names; whether events are sent depends on
  // its own isInitialized.
  _analyticsInitialized = true;
  AnalyticsHandler::Instance->Initialize_Analytics();
}

void AnalyticsInitializer::Describe(engine::TypeInfo<AnalyticsInitializer>& t) {
  t.op("OnAnalytics", &AnalyticsInitializer::OnAnalytics);
}

BUSGAME_REGISTER(AnalyticsInitializer)
