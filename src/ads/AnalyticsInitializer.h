#pragma once
// Starts the analytics service: when the scene creates the first initialiser, it checks the
// service's dependencies and, once they are available, has AnalyticsHandler switch analytics on.
// A failed check leaves analytics off for the run. Later initialisers do nothing.
#include "platform/analytics/DependencyStatus.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class AnalyticsInitializer : public engine::Behaviour {
 public:
  static inline engine::Ref<AnalyticsInitializer> Instance;

  engine::analytics::DependencyStatus _dependencyStatus =
      engine::analytics::DependencyStatus::UnavailableOther;
  bool _analyticsInitialized = false;  // the dependency check succeeded

  // Starts the dependency check; its result arrives in a later frame.
  void OnAnalytics();
  // The success step: analytics is switched on through AnalyticsHandler.
  void InitializeAnalytics();

  void Awake() override;

  static void Describe(engine::TypeInfo<AnalyticsInitializer>& t);
};
