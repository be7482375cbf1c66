#include "platform/analytics/AnalyticsReport.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace engine::analytics {
namespace {

constexpr std::string_view kCurrencyPrefix = "adValue.CurrencyCode = ";
constexpr std::string_view kValueMarker = "adValue.Value = ";
constexpr std::string_view kFormatMarker = "Formate = ";

// The amount of a paid record; false when the text holds none.
bool ParseMicros(std::string_view parameterName, std::int64_t& micros) {
  const auto at = parameterName.find(kValueMarker);
  if (at == std::string_view::npos) return false;
  std::string_view digits = parameterName.substr(at + kValueMarker.size());
  std::int64_t value = 0;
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

std::string FormatOf(std::string_view parameterValue) {
  const auto at = parameterValue.find(kFormatMarker);
  if (at == std::string_view::npos) return "unknown";
  std::string_view rest = parameterValue.substr(at + kFormatMarker.size());
  rest = rest.substr(0, rest.find(','));
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  return rest.empty() ? "unknown" : std::string(rest);
}

std::string Pad(const std::string& s, std::size_t width, bool right) {
  if (s.size() >= width) return s;
  const std::string fill(width - s.size(), ' ');
  return right ? fill + s : s + fill;
}

std::string Amount(std::int64_t micros) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld.%06lld", static_cast<long long>(micros / 1000000),
                static_cast<long long>(micros % 1000000));
  return buf;
}

}  // namespace

AnalyticsReport AnalyticsReport::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the event log " + path);
  AnalyticsReport report;
  std::string line;
  while (std::getline(in, line)) {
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
  ++events_;
  ++counts_[event.name];
  if (!event.name.starts_with(kCurrencyPrefix) || event.parameters.size() != 1) return;
  const auto& [name, value] = *event.parameters.begin();
  std::int64_t micros = 0;
  if (!ParseMicros(name, micros)) return;
  const std::string currency = event.name.substr(kCurrencyPrefix.size());
  const std::string format = FormatOf(value);
  Revenue& r = revenue_[{format, currency}];
  r.format = format;
  r.currency = currency;
  ++r.impressions;
  r.micros = AddMicros(r.micros, micros);
}

std::vector<AnalyticsReport::Revenue> AnalyticsReport::revenue() const {
  std::vector<Revenue> out;
  for (const auto& [key, r] : revenue_) out.push_back(r);
  return out;
}

std::string AnalyticsReport::Render() const {
  std::string out = "Analytics events: " + std::to_string(events_);
  if (unreadable_) out += " (" + std::to_string(unreadable_) + " unreadable lines skipped)";
  out += "\n\nEvents by name\n";
  std::vector<std::pair<std::string, int>> byCount(counts_.begin(), counts_.end());
  std::stable_sort(byCount.begin(), byCount.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  out += "  " + Pad("Count", 7, true) + "  Event\n";
  for (const auto& [name, n] : byCount)
    out += "  " + Pad(std::to_string(n), 7, true) + "  " + name + "\n";

  out += "\nRevenue by ad format\n";
  const auto rows = revenue();
  if (rows.empty()) return out + "  (no paid impressions)\n";
  std::size_t formatWidth = 6;
  for (const auto& r : rows) formatWidth = std::max(formatWidth, r.format.size());
  auto row = [&](const std::string& format, const std::string& currency, const std::string& n,
                 const std::string& micros, const std::string& amount) {
    return "  " + Pad(format, formatWidth, false) + "  " + Pad(currency, 8, false) + "  " +
           Pad(n, 11, true) + "  " + Pad(micros, 14, true) + "  " + Pad(amount, 14, true) + "\n";
  };
  out += row("Format", "Currency", "Impressions", "Micros", "Amount");
  std::map<std::string, Revenue> totals;
  for (const auto& r : rows) {
    out += row(r.format, r.currency, std::to_string(r.impressions), std::to_string(r.micros),
               Amount(r.micros));
    Revenue& t = totals[r.currency];
    t.impressions += r.impressions;
    t.micros = AddMicros(t.micros, r.micros);
  }
  for (const auto& [currency, t] : totals)
    out += row("Total", currency, std::to_string(t.impressions), std::to_string(t.micros),
               Amount(t.micros));
  return out;
}

}  // namespace engine::analytics
