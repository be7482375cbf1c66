/*
 * Gates, stamps and stores analytics events: each one kept gets its times, session number and the
 * current user properties, then goes to the log and into memory. CheckDependencies only queues a
 * completion; EarlyUpdate runs it once it is due, and that completion sets the flag LogEvent tests
 * first. So events logged before a check has completed with Available are dropped.
 */
#include "platform/analytics/AnalyticsService.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/EngineError.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine::analytics {
namespace {

constexpr double kTimeEpsilon = 1e-6;
constexpr const char* kCheckWho = "analytics: dependency check completion";

}  // namespace

AnalyticsService::AnalyticsService(Engine&) {}

AnalyticsService& AnalyticsService::Get() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) throw EngineError("analytics: no engine is running");
  auto* service = engine->GetSystem<AnalyticsService>();
  if (!service) throw EngineError("analytics: the engine has no analytics service");
  return *service;
}

// Clears the stream's error state and the failure flag too, so a new path gets a fresh try; the
// file is opened by the next Append.
void AnalyticsService::SetLogPath(std::string path) {
  log_.close();
  log_.clear();
  logFailed_ = false;
  logPath_ = std::move(path);
}

void AnalyticsService::EarlyUpdate() {
  // Calls posted while these run wait for the next frame.
  const double now = Time::realtimeSinceStartup + kTimeEpsilon;
  // Due calls go to the back in posting order and leave the queue before any runs, so a completion
  // that posts another check cannot disturb the loop.
  auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                     [now](const Pending& p) { return p.due > now; });
  std::vector<Pending> due(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
  pending_.erase(split, pending_.end());
  for (Pending& p : due) Engine::Guard(kCheckWho, p.fn);
}

void AnalyticsService::CheckDependencies(std::function<void(DependencyStatus)> onComplete) {
  const DependencyStatus status = settings_.dependencyStatus;
  // The status is fixed at the time of the call. available_ is set before onComplete runs, so the
  // callback can already log events.
  pending_.push_back({Time::realtimeSinceStartup + settings_.checkLatency,
                      [this, status, onComplete = std::move(onComplete)] {
                        available_ = status == DependencyStatus::Available;
                        if (onComplete) onComplete(status);
                      }});
}

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
  userProperties_[name] = value;
}

void AnalyticsService::LogEvent(const std::string& name,
                                std::map<std::string, std::string> parameters) {
  if (!available_) {
    if (!warnedUnavailable_)
      Log::Warning("analytics: events are dropped until the dependency check reports Available");
    warnedUnavailable_ = true;
    return;
  }
  if (!collectionEnabled_) return;
  const double now = Time::realtimeSinceStartup;
  const double timeout = std::chrono::duration<double>(sessionTimeout_).count();
  // The gap counts from the last event kept, not from the session's start: with a timeout of 1800
  // s, events at 10 s and 1810 s share a session, and one at 1811 s after the first starts a new
  // one.
  if (session_ == 0 || now - lastEventTime_ > timeout) ++session_;
  lastEventTime_ = now;
  AnalyticsEvent event{now, Time::time, session_, name, std::move(parameters), userProperties_};
  // Must come before the move below, which empties the event.
  Append(event);
  events_.push_back(std::move(event));
}

void AnalyticsService::Append(const AnalyticsEvent& event) {
  if (logPath_.empty() || logFailed_) return;
  if (!log_.is_open()) log_.open(logPath_, std::ios::app | std::ios::binary);
  if (log_) log_ << event.ToJsonLine() << '\n' << std::flush;
  // Catches a failed open as well as a failed write; the flag then stops further attempts until
  // SetLogPath.
  if (!log_) {
    logFailed_ = true;
    Log::Warning("analytics: cannot write the event log " + logPath_ +
                 "; events of this run are kept in memory only");
  }
}

BUSGAME_REGISTER_SYSTEM(AnalyticsService, Analytics)

}  // namespace engine::analytics
