/*
 * Drives the static Analytics calls the way game code does and checks the results in the
 * AnalyticsService, its log file and the engine log. A test first sets the service up (settings,
 * log path), then runs the dependency check and some frames so that it completes, and only then
 * logs events. The exact event lists and session numbers expected rely on the service starting
 * each test empty.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/app/Clock.h"
#include "support/TempContentDir.h"
#include "support/World.h"

namespace {

using engine::analytics::Analytics;
using engine::analytics::AnalyticsEvent;
using engine::analytics::AnalyticsService;
using engine::analytics::DependencyStatus;
using testing::ElementsAre;
using testing_support::World;

// Keeps the order of the events, so ElementsAre on the result checks order and count as well as
// the names.
std::vector<std::string> Names(const std::vector<AnalyticsEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.name);
  return out;
}

class AnalyticsTest : public testing::Test {
 protected:
  // The dependency check as the game runs it, completed.
  void MakeAvailable() {
    Analytics::CheckAndFixDependenciesAsync([](DependencyStatus) {});
    w.Frames(1);
  }
  // Members are built in declaration order, so the World exists before Get() is called.
  World w;
  AnalyticsService& service = AnalyticsService::Get();
};

TEST_F(AnalyticsTest, DependencyCheckReportsTheStatusFromTheSettings) {
  service.settings().dependencyStatus = DependencyStatus::UnavailableUpdateRequired;
  service.settings().checkLatency = 0.5;
  std::optional<DependencyStatus> status;
  Analytics::CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
  // Thirty frames cover the latency of 0.5 s, 1/60 s each: after 29 about 0.483 s have passed and
  // the callback must still be waiting.
  w.Frames(29);
  EXPECT_FALSE(status);
  w.Frames(1);
  ASSERT_TRUE(status);
  EXPECT_STREQ(engine::analytics::ToString(*status), "UnavailableUpdateRequired");
  EXPECT_FALSE(service.available());
  Analytics::LogEvent("dropped");
  EXPECT_TRUE(service.events().empty());
  EXPECT_EQ(w.log().Count("analytics: events are dropped"), 1);
}

TEST_F(AnalyticsTest, CollectionSwitchDropsEventsWhileOff) {
  MakeAvailable();
  Analytics::LogEvent("a");
  Analytics::SetAnalyticsCollectionEnabled(false);
  // Dropped for good, not queued: switching collection on again does not bring it back, so "c"
  // takes index 1 below.
  Analytics::LogEvent("b", "p", "v");
  Analytics::SetAnalyticsCollectionEnabled(true);
  Analytics::LogEvent("c", "p", "v");
  EXPECT_THAT(Names(service.events()), ElementsAre("a", "c"));
  EXPECT_EQ(service.events()[1].parameters.at("p"), "v");
}

TEST_F(AnalyticsTest, EventsCarryUserPropertiesAndSessions) {
  MakeAvailable();
  Analytics::SetUserProperty(Analytics::kUserPropertySignUpMethod, "Store");
  // The gaps lie on either side of this limit: 9 s keeps session 1, 11 s opens session 2.
  Analytics::SetSessionTimeoutDuration(std::chrono::seconds(10));
  Analytics::LogEvent("one");
  w.RunRealtime(9);
  Analytics::LogEvent("two");
  w.RunRealtime(11);
  Analytics::LogEvent("three");
  const auto& e = service.events();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].userProperties.at("sign_up_method"), "Store");
  EXPECT_EQ(e[0].session, 1);
  EXPECT_EQ(e[1].session, 1);
  EXPECT_EQ(e[2].session, 2);
}

TEST_F(AnalyticsTest, EventLogRoundTripKeepsOddTextsExactly) {
  const testing_support::TempContentDir dir;
  const std::string path = dir.path() + "/analytics_roundtrip.jsonl";
  service.SetLogPath(path);
  MakeAvailable();
  Analytics::SetUserProperty("sign_up_method", "Store");
  // The line break, quotes and backslash must be escaped in the file, as a raw line break would
  // cut the record in two for the getline loop below.
  Analytics::LogEvent("adValue.CurrencyCode = USD", ", adValue.Value = -2147483648",
                      ", Formate = Banner, Banner Ad Id = \"x\"\n\\");
  Analytics::LogEvent("plain");
  std::ifstream in(path);
  std::vector<AnalyticsEvent> read;
  // A line that does not parse is skipped, so it shows up as a missing event in the comparison.
  for (std::string line; std::getline(in, line);)
    if (auto e = AnalyticsEvent::FromJsonLine(line)) read.push_back(*e);
  EXPECT_EQ(read, service.events());
}

TEST_F(AnalyticsTest, UnwritableLogIsReportedOnceAndEventsStayInMemory) {
  service.SetLogPath("/nonexistent-dir/analytics.jsonl");
  MakeAvailable();
  Analytics::LogEvent("a");
  Analytics::LogEvent("b");
  EXPECT_EQ(w.log().Count("cannot write the event log"), 1);
  EXPECT_THAT(Names(service.events()), ElementsAre("a", "b"));
}

// A run appends to the log of earlier runs: its sessions are numbered after the highest one
// there, and each carries its start on the wall clock.
TEST_F(AnalyticsTest, SessionsFollowTheEarlierRunsOfTheLogAndCarryTheirWallClockStart) {
  const testing_support::TempContentDir dir;
  const std::string path = dir.path() + "/analytics_sessions.jsonl";
  {
    // The enclosing block closes this stream, so all three lines are on disk before the service is
    // given the path.
    std::ofstream earlier(path, std::ios::trunc);
    AnalyticsEvent e;
    e.name = "earlier";
    // The highest number stands in the middle: continuing from the last line would give 3, from
    // the line count 4, while the right answer is 5.
    for (int session : {1, 4, 2}) {
      e.session = session;
      earlier << e.ToJsonLine() << "\n";
    }
  }
  engine::Clock::Set(std::chrono::system_clock::from_time_t(1798140000));  // 2026-12-24 19:20
  service.SetLogPath(path);
  MakeAvailable();
  Analytics::SetSessionTimeoutDuration(std::chrono::seconds(10));
  Analytics::LogEvent("first");
  // Moves the wall clock alone, giving the start of 19:21:00; the 11 s run next outlast the
  // timeout without showing in that time.
  engine::Clock::Advance(std::chrono::minutes(1));
  w.RunRealtime(11);
  Analytics::LogEvent("after the timeout");
  // Restored before the assertions, since a failing ASSERT_EQ returns at once and would leave the
  // set clock to later tests.
  engine::Clock::UseSystemClock();
  const auto& e = service.events();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].session, 5);
  EXPECT_EQ(e[0].sessionStart, "2026-12-24T19:20:00Z");
  EXPECT_EQ(e[1].session, 6);
  EXPECT_EQ(e[1].sessionStart, "2026-12-24T19:21:00Z");
}

// Over a long run the log gets every event while memory holds only the latest few.
TEST_F(AnalyticsTest, ALongRunWritesEveryEventAndKeepsMemoryFlat) {
  const testing_support::TempContentDir dir;
  const std::string path = dir.path() + "/analytics_long.jsonl";
  service.SetLogPath(path);
  MakeAvailable();
  // Three times the memory limit, so older events must leave memory while the file still has to
  // hold all n lines.
  const int n = 3 * static_cast<int>(AnalyticsService::kRecentEvents);
  for (int i = 0; i < n; ++i) Analytics::LogEvent("e" + std::to_string(i));
  EXPECT_EQ(service.events().size(), AnalyticsService::kRecentEvents);
  EXPECT_EQ(service.events().back().name, "e" + std::to_string(n - 1));
  std::ifstream in(path);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  EXPECT_EQ(lines, n);
}

}  // namespace
