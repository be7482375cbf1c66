#pragma once
// A summary of an event log: how often each event was logged, and the ad revenue by format.
//
// Revenue comes from the game's paid records: event name "adValue.CurrencyCode = <code>",
// parameter name ", adValue.Value = <micros>", parameter value ", Formate = <format>, ...". The
// record carries the whole 64-bit amount in decimal; a negative or unreadable amount is not a
// paid record. Amounts are summed per format and currency (a sum that would pass the 64-bit
// range stays at its largest value); different currencies are never added together.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"

namespace engine::analytics {

class AnalyticsReport {
 public:
  struct Revenue {
    std::string format;  // "Banner", "Rewarded video", ...; "unknown" without a format label
    std::string currency;
    int impressions = 0;
    std::int64_t micros = 0;
  };

  // Reads an event log; lines that are not events are counted and skipped. Throws
  // std::runtime_error when the file cannot be read.
  static AnalyticsReport FromFile(const std::string& path);

  void Add(const AnalyticsEvent& event);
  void SkipUnreadableLine() { ++unreadable_; }

  int events() const { return events_; }
  int unreadableLines() const { return unreadable_; }
  const std::map<std::string, int>& countsByName() const { return counts_; }
  // By format, then currency.
  std::vector<Revenue> revenue() const;

  // The two tables as text, for `busgame analytics`.
  std::string Render() const;

 private:
  int events_ = 0;
  int unreadable_ = 0;
  std::map<std::string, int> counts_;
  std::map<std::pair<std::string, std::string>, Revenue> revenue_;  // (format, currency)
};

}  // namespace engine::analytics
