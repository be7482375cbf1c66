#pragma once
// Switches analytics on and sends the game's events. Events are sent only once analytics is
// set up; earlier ones are dropped, not queued. A second handler removes itself.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class AnalyticsHandler : public engine::Behaviour {
 public:
  static inline engine::Ref<AnalyticsHandler> Instance;

  bool isInitialized = false;  // events are sent only while true

  // Collection on, the sign-up-method user property, a 30-minute session timeout.
  void Initialize_Analytics();
  // An event with one text parameter; dropped while analytics is not set up.
  void LogAnalyticsEvent(const std::string& eventName, const std::string& parameterName,
                         const std::string& parameterValue);
  // Writes the initialiser's state and the name to the log, then sends the event without
  // parameters when analytics is set up.
  void LogAnalyticsEvent(const std::string& eventName);

  void Awake() override;

  static void Describe(engine::TypeInfo<AnalyticsHandler>& t);
};
