/*
 * Converts an event to one line of JSON and back. Reading is strict about types but lenient about
 * absence: only the name must be present, while other missing keys keep the struct's defaults.
 */
#include "platform/analytics/AnalyticsEvent.h"

#include <nlohmann/json.hpp>

namespace engine::analytics {
namespace {

using nlohmann::json;

// On failure `out` may already hold some entries, so the caller must discard it, as FromJsonLine
// does by returning nothing.
bool TextMap(const json& j, std::map<std::string, std::string>& out) {
  if (!j.is_object()) return false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_string()) return false;
    out[it.key()] = it.value().get<std::string>();
  }
  return true;
}

}  // namespace

std::string AnalyticsEvent::ToJsonLine() const {
  // An indent of -1 gives compact output, and JSON escapes line breaks inside texts, so an event
  // stays on one line of the log.
  json j = {{"t", realTime},         {"gameTime", gameTime},
            {"session", session},    {"sessionStart", sessionStart},
            {"name", name},          {"params", parameters},
            {"user", userProperties}};
  // Invalid UTF-8 in a text is replaced rather than thrown on: an event is never lost to it.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<AnalyticsEvent> AnalyticsEvent::FromJsonLine(std::string_view line) {
  // With exceptions turned off, malformed text such as a half-written line yields a discarded
  // value instead of a throw.
  json j = json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  AnalyticsEvent e;
  auto name = j.find("name");
  if (name == j.end() || !name->is_string()) return std::nullopt;
  e.name = name->get<std::string>();
  if (auto t = j.find("t"); t != j.end()) {
    if (!t->is_number()) return std::nullopt;
    e.realTime = t->get<double>();
  }
  if (auto t = j.find("gameTime"); t != j.end()) {
    if (!t->is_number()) return std::nullopt;
    e.gameTime = t->get<double>();
  }
  if (auto s = j.find("session"); s != j.end()) {
    // A session written as 3.0 is a float to the parser and rejects the line.
    if (!s->is_number_integer()) return std::nullopt;
    e.session = s->get<int>();
  }
  if (auto s = j.find("sessionStart"); s != j.end()) {
    if (!s->is_string()) return std::nullopt;
    e.sessionStart = s->get<std::string>();
  }
  if (auto p = j.find("params"); p != j.end() && !TextMap(*p, e.parameters)) return std::nullopt;
  if (auto u = j.find("user"); u != j.end() && !TextMap(*u, e.userProperties)) return std::nullopt;
  return e;
}

}  // namespace engine::analytics
