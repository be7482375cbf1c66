/*
 * Checks the report that turns analytics events into event counts and ad revenue. Events are added
 * one by one or read from a log with one JSON object per line. Paid records are recognised by the
 * text of their name and parameter and summed by format and currency, and Render prints the counts
 * and sums as tables. The helpers build events with exactly the texts the report looks for.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/analytics/AnalyticsReport.h"
#include "support/TempContentDir.h"

namespace {

using engine::analytics::AnalyticsEvent;
using engine::analytics::AnalyticsReport;
using testing::HasSubstr;

AnalyticsEvent Event(std::string name, std::string param = "", std::string value = "") {
  AnalyticsEvent e;
  e.name = std::move(name);
  // With no parameter name the event has no parameters at all, and a value passed along with it is
  // dropped.
  if (!param.empty()) e.parameters[param] = value;
  return e;
}

// The record keeps its data in unusual places: the currency is in the event's name, the amount in
// the parameter's key, and the label in the parameter's value.
AnalyticsEvent Paid(const std::string& currency, const std::string& value,
                    const std::string& label) {
  return Event("adValue.CurrencyCode = " + currency, ", adValue.Value = " + value, label + "U");
}

// How each paid record is summed: format from its label, the amount as written (64 bits).
struct PaidCase {
  const char* value;
  const char* label;
  const char* format;
  std::int64_t micros;
};

TEST(AnalyticsReport, SumsPaidRecordsByFormatAndCurrency) {
  // The format is taken from the label as the text between "Formate = " and the next comma, so
  // that spelling has to stay. A label without it is still summed, as "unknown". The first amounts
  // lie on both sides of the signed 32-bit limit.
  const PaidCase cases[] = {
      {"300", ", Formate = Banner, Banner Ad Id = ", "Banner", 300},
      {"2147483647", ", Formate = Banner, Banner Ad Id = ", "Banner", 2147483647},
      // Past 32 bits, exact.
      {"2147483648", ", Formate = Rewarded video, Rewarded Ad Id = ", "Rewarded video", 2147483648},
      {"9000000000000", ", Formate = Banner, Banner Ad Id = ", "Banner", 9000000000000},
      {"4000", ", Formate = AppOpen, _AppOpen AdId = ", "AppOpen", 4000},
      {"7", "no label ", "unknown", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // A new report for each case, so that its amount is not added to an earlier one.
    AnalyticsReport r;
    r.Add(Paid("USD", c.value, c.label));
    ASSERT_EQ(r.revenue().size(), 1u);
    EXPECT_EQ(r.revenue()[0].format, c.format);
    EXPECT_EQ(r.revenue()[0].micros, c.micros);
  }
  AnalyticsReport r;
  r.Add(Paid("USD", "300", ", Formate = Banner, Banner Ad Id = "));
  r.Add(Paid("USD", "200", ", Formate = Banner, Banner Ad Id = "));
  r.Add(Paid("EUR", "50", ", Formate = Banner, Banner Ad Id = "));
  r.Add(Event("adValue.CurrencyCode = USD", "not a value", "x"));  // not paid records
  r.Add(Paid("USD", "-5", ", Formate = Banner, Banner Ad Id = "));
  // Two rows remain: EUR with 50, and USD with 300 + 200 = 500 from 2 impressions. The text that
  // is no number and the negative amount add neither a row nor an impression. EUR comes first
  // although it was added last, so rows do not follow the order of arrival.
  ASSERT_EQ(r.revenue().size(), 2u);
  EXPECT_EQ(r.revenue()[0].currency, "EUR");
  EXPECT_EQ(r.revenue()[1].micros, 500);
  EXPECT_EQ(r.revenue()[1].impressions, 2);

  // The first amount is already INT64_MAX, and a plain signed addition of 1 would overflow.
  AnalyticsReport huge;  // a sum past the 64-bit range stays at the largest amount
  huge.Add(Paid("USD", "9223372036854775807", ", Formate = Banner, Banner Ad Id = "));
  huge.Add(Paid("USD", "1", ", Formate = Banner, Banner Ad Id = "));
  EXPECT_EQ(huge.revenue()[0].micros, INT64_MAX);
}

TEST(AnalyticsReport, ReadsTheLogAndPrintsBothTables) {
  const testing_support::TempContentDir dir;
  const std::string path = dir.path() + "/analytics_report.jsonl";
  {
    // The stream lives in its own block, so it is flushed and closed before FromFile reads the
    // path.
    std::ofstream out(path);
    out << Paid("USD", "300", ", Formate = Banner, Banner Ad Id = ").ToJsonLine() << "\n";
    out << Paid("USD", "6000", ", Formate = Interstitial, Interstitial Ad Id = ").ToJsonLine()
        << "\n";
    out << Event("Ad Action = Show", ", Ad Type = Banner ", "id").ToJsonLine() << "\n";
    out << Event("Ad Action = Show", ", Ad Type = Banner ", "id").ToJsonLine() << "\n";
    // The torn line counts as unreadable and the empty line after it does not, which makes 4
    // events and 1 unreadable line.
    out << "{ torn line from a crash\n\n";
  }
  const AnalyticsReport r = AnalyticsReport::FromFile(path);
  EXPECT_EQ(r.events(), 4);
  EXPECT_EQ(r.unreadableLines(), 1);
  EXPECT_EQ(r.countsByName().at("Ad Action = Show"), 2);
  const std::string text = r.Render();
  EXPECT_THAT(text, HasSubstr("Analytics events: 4 (1 unreadable lines skipped)"));
  EXPECT_THAT(text, HasSubstr("        2  Ad Action = Show\n"));
  // The columns are padded to fixed widths, so the spaces are part of the check. Amounts appear in
  // micros and in whole units: 300 is 0.000300, and the total is 300 + 6000 = 6300.
  EXPECT_THAT(text, HasSubstr("  Banner        USD                 1             300"
                              "        0.000300\n"));
  EXPECT_THAT(text, HasSubstr("  Total         USD                 2            6300"
                              "        0.006300\n"));
  // The same path is read again after removal: a missing log is an exception, not an empty report.
  std::remove(path.c_str());
  EXPECT_THROW(AnalyticsReport::FromFile(path), std::runtime_error);
}

}  // namespace
