#pragma once
// One logged analytics event, as kept in memory and as one line of the event log:
//   {"t":12.5,"gameTime":10.25,"session":3,"sessionStart":"2026-12-24T19:40:00Z",
//    "name":"...","params":{"k":"v"},"user":{"k":"v"}}
// Names and values are free text (blanks, dots, commas and equals signs are kept as given).
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine::analytics {

struct AnalyticsEvent {
  double realTime = 0;       // Time::realtimeSinceStartup when it was logged
  double gameTime = 0;       // Time::time then
  int session = 1;           // sessions of the event log, counted from 1 across runs
  std::string sessionStart;  // wall clock (UTC, ISO 8601) when the session began; "" if unknown
  std::string name;
  std::map<std::string, std::string> parameters;
  std::map<std::string, std::string> userProperties;  // in force when it was logged

  std::string ToJsonLine() const;
  // Empty for a line that is not such an event.
  static std::optional<AnalyticsEvent> FromJsonLine(std::string_view line);

  bool operator==(const AnalyticsEvent&) const = default;
};

}  // namespace engine::analytics
