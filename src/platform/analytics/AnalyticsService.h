#pragma once
// The local analytics service: the engine system behind Analytics. Every engine gets one.
//
// - The dependency check completes in a later EarlyUpdate (settings: its status and latency,
//   real seconds); until it has reported Available, events are dropped (one warning line).
// - While collection is switched off, events are dropped silently.
// - Each event kept is appended as one JSON line to the event log (SetLogPath; the app uses
//   "<data dir>/analytics.jsonl"), flushed at once. A log that cannot be written is reported
//   once. Memory stays flat over a long run: only the most recent kRecentEvents events are
//   kept in memory (for tests and for a log that cannot be written).
// - The log is appended across runs. A run's first event starts a new session, numbered one
//   higher than the highest session already in the log, and so does an event that comes more
//   real time than the session timeout (30 minutes unless set) after the previous one. Each
//   event carries its session's start on the wall clock (engine::Clock, UTC).
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/AnalyticsSettings.h"
#include "platform/analytics/DependencyStatus.h"
#include "platform/core/System.h"

namespace engine {
class Engine;
}

namespace engine::analytics {

class AnalyticsService : public System {
 public:
  // The event log's name in the data dir.
  static constexpr const char* kLogFileName = "analytics.jsonl";
  static constexpr std::size_t kRecentEvents = 256;

  explicit AnalyticsService(Engine& engine);

  // The service of the running engine; throws EngineError when there is none.
  static AnalyticsService& Get();

  void Configure(const AnalyticsSettings& settings) { settings_ = settings; }
  AnalyticsSettings& settings() { return settings_; }

  // Empty: events are kept in memory only. Reads the highest session number of an existing
  // log, so that this run's sessions follow it.
  void SetLogPath(std::string path);
  const std::string& logPath() const { return logPath_; }

  // The most recent events, oldest first (at most kRecentEvents).
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  bool available() const { return available_; }
  bool collectionEnabled() const { return collectionEnabled_; }
  std::chrono::milliseconds sessionTimeout() const { return sessionTimeout_; }
  const std::map<std::string, std::string>& userProperties() const { return userProperties_; }

  void EarlyUpdate() override;

 private:
  friend class Analytics;

  void CheckDependencies(std::function<void(DependencyStatus)> onComplete);
  void SetCollectionEnabled(bool enabled) { collectionEnabled_ = enabled; }
  void SetUserProperty(const std::string& name, const std::string& value);
  void SetSessionTimeout(std::chrono::milliseconds timeout) { sessionTimeout_ = timeout; }
  void LogEvent(const std::string& name, std::map<std::string, std::string> parameters);
  void Append(const AnalyticsEvent& event);

  struct Pending {
    double due;
    std::function<void()> fn;
  };

  AnalyticsSettings settings_;
  std::vector<Pending> pending_;
  bool available_ = false;
  bool collectionEnabled_ = true;
  bool warnedUnavailable_ = false;
  std::chrono::milliseconds sessionTimeout_ = std::chrono::minutes(30);
  std::map<std::string, std::string> userProperties_;
  int session_ = 0;  // the current session's number; 0 before the run's first event
  bool sessionOpen_ = false;
  std::string sessionStart_;
  double lastEventTime_ = 0;
  std::vector<AnalyticsEvent> events_;
  std::string logPath_;
  std::ofstream log_;
  bool logFailed_ = false;  // reported once
};

}  // namespace engine::analytics
