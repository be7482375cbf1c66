#pragma once
// A summary of an event log: totals over the whole log first (how often each event was logged,
// ad revenue by format and by ad unit, impressions and shows by format), then the same figures
// for each session (or each day), so that runs appended to one log stay apart.
//
// Revenue comes from the game's paid records: event name "adValue.CurrencyCode = <code>",
// parameter name ", adValue.Value = <micros>", parameter value ", Formate = <format>, <id
// label> = <unit id>". The record carries the whole 64-bit amount in decimal; a negative or
// unreadable amount is not a paid record. Amounts are summed per format and currency (a sum
// that would pass the 64-bit range stays at its largest value); different currencies are never
// added together. Show records: event "Ad Action = Show", parameter name ", Ad Type = <type> ".
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"

namespace engine::analytics {

class AnalyticsReport {
 public:
  // How Render groups the log after its totals.
  enum class By { Session, Day };

  struct Revenue {
    std::string format;  // "Banner", "Rewarded video", ...; "unknown" without a format label
    std::string unit;    // the ad unit id (in the by-unit table only)
    std::string currency;
    int impressions = 0;
    std::int64_t micros = 0;
  };

  // Reads an event log; lines that are not events are counted and skipped. Throws
  // std::runtime_error when the file cannot be read.
  static AnalyticsReport FromFile(const std::string& path);

  void Add(const AnalyticsEvent& event);
  void SkipUnreadableLine() { ++unreadable_; }

  int events() const { return total_.events; }
  int unreadableLines() const { return unreadable_; }
  const std::map<std::string, int>& countsByName() const { return total_.counts; }
  // Over the whole log: by format, then currency.
  std::vector<Revenue> revenue() const;
  // By format, unit id, then currency.
  std::vector<Revenue> revenueByUnit() const;
  // Show records by ad type.
  const std::map<std::string, int>& showsByFormat() const { return total_.shows; }
  // The session numbers in the log, ascending.
  std::vector<int> sessions() const;

  // The tables as text, for `busgame analytics`.
  std::string Render(By by = By::Session) const;

 private:
  // The figures of one group of events (the whole log, a session, a day).
  struct Tally {
    int events = 0;
    std::map<std::string, int> counts;
    std::map<std::pair<std::string, std::string>, Revenue> revenue;  // (format, currency)
    std::map<std::tuple<std::string, std::string, std::string>, Revenue> byUnit;
    std::map<std::string, int> shows;  // by ad type
    void Add(const AnalyticsEvent& event);
  };
  static std::string RenderGroup(const Tally& t, bool withCounts);

  int unreadable_ = 0;
  Tally total_;
  std::map<int, Tally> sessions_;
  std::map<int, std::string> sessionStarts_;
  std::map<std::string, Tally> days_;  // "2026-12-24", or "unknown" for events without a start
};

}  // namespace engine::analytics
