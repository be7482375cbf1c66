/*
 * Reads the event log into tallies and renders them as a plain-text report. Each readable event
 * goes through Add into three groupings that share the Tally type: the total, its session and its
 * day. Tally::Add recognises ad shows and paid impressions by fixed text inside event and
 * parameter names, so the marker constants must match the logged text exactly, spelling included.
 * Render prints the total and then one group per session or day, with RenderGroup laying out each
 * of them.
 */
#include "platform/analytics/AnalyticsReport.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <tuple>

namespace engine::analytics {
namespace {

// A paid record is spread over three texts. Event "adValue.CurrencyCode = USD" with parameter
// "adValue.Value = 2000" and value "Formate = Banner, Id = u1" gives currency USD, 2000 micros,
// format Banner and unit u1.
constexpr std::string_view kCurrencyPrefix = "adValue.CurrencyCode = ";
constexpr std::string_view kValueMarker = "adValue.Value = ";
constexpr std::string_view kFormatMarker = "Formate = ";
constexpr std::string_view kShowEvent = "Ad Action = Show";
constexpr std::string_view kTypeMarker = "Ad Type = ";

// The amount of a paid record; false when the text holds none.
bool ParseMicros(std::string_view parameterName, std::int64_t& micros) {
  const auto at = parameterName.find(kValueMarker);
  if (at == std::string_view::npos) return false;
  std::string_view digits = parameterName.substr(at + kValueMarker.size());
  std::int64_t value = 0;
  // Parsing stops at the first character that is not a digit, so "2000, x" gives 2000. A blank
  // right after the marker or a number too large for 64 bits is refused, and micros is then left
  // untouched.
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end == digits.data() || value < 0) return false;
  micros = value;
  return true;
}

// a + b for amounts that are never negative, kept at the largest value instead of wrapping.
std::int64_t AddMicros(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? INT64_MAX : sum;
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// The text after `marker` up to the next comma, without blanks; "unknown" when there is none.
std::string Field(std::string_view text, std::string_view marker) {
  const auto at = text.find(marker);
  if (at == std::string_view::npos) return "unknown";
  std::string_view rest = text.substr(at + marker.size());
  const std::string field = Trimmed(rest.substr(0, rest.find(',')));
  return field.empty() ? "unknown" : field;
}

// The unit id: what follows the last " = " of the format label.
std::string UnitOf(std::string_view parameterValue) {
  const auto at = parameterValue.rfind(" = ");
  if (at == std::string_view::npos || parameterValue.find(kFormatMarker) == std::string_view::npos)
    return "unknown";
  const std::string unit = Trimmed(parameterValue.substr(at + 3));
  return unit.empty() ? "unknown" : unit;
}

// Width counts bytes, and longer text is returned uncut, so callers widen their columns first.
std::string Pad(const std::string& s, std::size_t width, bool right) {
  if (s.size() >= width) return s;
  const std::string fill(width - s.size(), ' ');
  return right ? fill + s : s + fill;
}

// Integer arithmetic keeps the amount exact: 1234567 micros print as "1.234567" and 2000 as
// "0.002000". The amount must not be negative, or the remainder would print its own minus sign.
std::string Amount(std::int64_t micros) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld.%06lld", static_cast<long long>(micros / 1000000),
                static_cast<long long>(micros % 1000000));
  return buf;
}

// Dropping the keys loses nothing, because Tally::Add copies the key's parts into each Revenue.
template <class Map>
std::vector<AnalyticsReport::Revenue> Rows(const Map& m) {
  std::vector<AnalyticsReport::Revenue> out;
  for (const auto& [key, r] : m) out.push_back(r);
  return out;
}

}  // namespace

AnalyticsReport AnalyticsReport::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the event log " + path);
  AnalyticsReport report;
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines are passed over without being counted as unreadable. The file is opened in
    // binary mode, so a line may still end in a carriage return, which JSON parsing accepts as
    // white space.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (auto event = AnalyticsEvent::FromJsonLine(line)) {
      report.Add(*event);
    } else {
      report.SkipUnreadableLine();
    }
  }
  return report;
}

void AnalyticsReport::Add(const AnalyticsEvent& event) {
  total_.Add(event);
  sessions_[event.session].Add(event);
  // emplace keeps the first start seen for a session; later events cannot change it.
  if (!event.sessionStart.empty()) sessionStarts_.emplace(event.session, event.sessionStart);
  // The day is the date part of the session's start, "2026-12-24" from "2026-12-24T19:40:00Z", so
  // a session running past midnight stays whole under the day it began.
  days_[event.sessionStart.size() >= 10 ? event.sessionStart.substr(0, 10) : "unknown"].Add(event);
}

// Every event counts towards the totals and its name; only those with a single parameter are
// examined further. A paid record whose amount cannot be parsed adds no impression, while an
// amount of zero does.
void AnalyticsReport::Tally::Add(const AnalyticsEvent& event) {
  ++events;
  ++counts[event.name];
  if (event.parameters.size() != 1) return;
  const auto& [name, value] = *event.parameters.begin();
  if (event.name == kShowEvent) {
    ++shows[Field(name, kTypeMarker)];
    return;
  }
  if (!event.name.starts_with(kCurrencyPrefix)) return;
  std::int64_t micros = 0;
  if (!ParseMicros(name, micros)) return;
  const std::string currency = event.name.substr(kCurrencyPrefix.size());
  const std::string format = Field(value, kFormatMarker);
  const std::string unit = UnitOf(value);
  // Indexing creates a zeroed row the first time a key appears. The currency is part of both keys,
  // so amounts in different currencies are never added together.
  Revenue& r = revenue[{format, currency}];
  r.format = format;
  r.currency = currency;
  ++r.impressions;
  r.micros = AddMicros(r.micros, micros);
  // The same record is entered a second time by unit, so both tables add up to the same
  // impressions.
  Revenue& u = byUnit[{format, unit, currency}];
  u.format = format;
  u.unit = unit;
  u.currency = currency;
  ++u.impressions;
  u.micros = AddMicros(u.micros, micros);
}

std::vector<AnalyticsReport::Revenue> AnalyticsReport::revenue() const {
  return Rows(total_.revenue);
}

std::vector<AnalyticsReport::Revenue> AnalyticsReport::revenueByUnit() const {
  return Rows(total_.byUnit);
}

std::vector<int> AnalyticsReport::sessions() const {
  std::vector<int> out;
  for (const auto& [n, t] : sessions_) out.push_back(n);
  return out;
}

std::string AnalyticsReport::RenderGroup(const Tally& t, bool withCounts) {
  std::string out;
  if (withCounts) {
    out += "\nEvents by name\n";
    std::vector<std::pair<std::string, int>> byCount(t.counts.begin(), t.counts.end());
    // A stable sort leaves names with equal counts in the order the tally's map gave them.
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    out += "  " + Pad("Count", 7, true) + "  Event\n";
    for (const auto& [name, n] : byCount)
      out += "  " + Pad(std::to_string(n), 7, true) + "  " + name + "\n";
  }

  out += "\nRevenue by ad format\n";
  const auto rows = Rows(t.revenue);
  if (rows.empty()) {
    out += "  (no paid impressions)\n";
  } else {
    // Starts at the length of the heading "Format", which also leaves room for "Total".
    std::size_t formatWidth = 6;
    for (const auto& r : rows) formatWidth = std::max(formatWidth, r.format.size());
    auto row = [&](const std::string& format, const std::string& currency, const std::string& n,
                   const std::string& micros, const std::string& amount) {
      return "  " + Pad(format, formatWidth, false) + "  " + Pad(currency, 8, false) + "  " +
             Pad(n, 11, true) + "  " + Pad(micros, 14, true) + "  " + Pad(amount, 14, true) + "\n";
    };
    out += row("Format", "Currency", "Impressions", "Micros", "Amount");
    // One total line per currency, since micros of different currencies have no common sum.
    std::map<std::string, Revenue> totals;
    for (const auto& r : rows) {
      out += row(r.format, r.currency, std::to_string(r.impressions), std::to_string(r.micros),
                 Amount(r.micros));
      Revenue& sum = totals[r.currency];
      sum.impressions += r.impressions;
      sum.micros = AddMicros(sum.micros, r.micros);
    }
    for (const auto& [currency, sum] : totals)
      out += row("Total", currency, std::to_string(sum.impressions), std::to_string(sum.micros),
                 Amount(sum.micros));

    out += "\nRevenue by ad unit\n";
    // Seven is the length of "Ad unit"; the 2 added below is for the ": " between format and unit.
    std::size_t unitWidth = 7;
    for (const auto& [key, u] : t.byUnit)
      unitWidth = std::max(unitWidth, u.format.size() + 2 + u.unit.size());
    out += "  " + Pad("Ad unit", unitWidth, false) + "  " + Pad("Currency", 8, false) + "  " +
           Pad("Impressions", 11, true) + "  " + Pad("Amount", 14, true) + "\n";
    for (const auto& [key, u] : t.byUnit)
      out += "  " + Pad(u.format + ": " + u.unit, unitWidth, false) + "  " +
             Pad(u.currency, 8, false) + "  " + Pad(std::to_string(u.impressions), 11, true) +
             "  " + Pad(Amount(u.micros), 14, true) + "\n";
  }

  // Impressions (paid records, every currency) and shows (show records) side by side.
  std::map<std::string, std::pair<int, int>> perFormat;
  // A format with rows in two currencies is added up here into one impression count. Formats and
  // show types meet under the same key only if their texts are identical; otherwise each gets its
  // own line with a zero in the other column.
  for (const auto& r : rows) perFormat[r.format].first += r.impressions;
  for (const auto& [type, n] : t.shows) perFormat[type].second += n;
  out += "\nImpressions and shows by ad format\n";
  if (perFormat.empty()) return out + "  (none)\n";
  std::size_t width = 6;
  for (const auto& [format, n] : perFormat) width = std::max(width, format.size());
  out += "  " + Pad("Format", width, false) + "  " + Pad("Impressions", 11, true) + "  " +
         Pad("Shows", 7, true) + "\n";
  for (const auto& [format, n] : perFormat)
    out += "  " + Pad(format, width, false) + "  " + Pad(std::to_string(n.first), 11, true) + "  " +
           Pad(std::to_string(n.second), 7, true) + "\n";
  return out;
}

std::string AnalyticsReport::Render(By by) const {
  std::string out = "Analytics events: " + std::to_string(total_.events);
  if (unreadable_) out += " (" + std::to_string(unreadable_) + " unreadable lines skipped)";
  out += "\n\n== Totals (" + std::to_string(sessions_.size()) + " sessions)\n";
  out += RenderGroup(total_, true);
  // Event names are listed only under the totals; the groups pass false to leave that table out.
  if (by == By::Session) {
    for (const auto& [n, t] : sessions_) {
      auto start = sessionStarts_.find(n);
      out += "\n== Session " + std::to_string(n) + ", started " +
             (start == sessionStarts_.end() ? std::string("(unknown)") : start->second) + ": " +
             std::to_string(t.events) + " events\n";
      out += RenderGroup(t, false);
    }
  } else {
    for (const auto& [day, t] : days_) {
      out += "\n== Day " + day + ": " + std::to_string(t.events) + " events\n";
      out += RenderGroup(t, false);
    }
  }
  return out;
}

}  // namespace engine::analytics
