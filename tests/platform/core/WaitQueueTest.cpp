/*
 * Checks when a timed wait leaves the queue: not before its time, not lost when the clock leaps
 * ahead, and not in the frame that began it. The tests push entries of time, order and slot, then
 * drain them through Take, which returns the slots sorted, so they fix which waits come due but
 * not the sequence in which TakeDue yields them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/WaitQueue.h"

namespace {

using engine::WaitQueue;

// The default for before is the largest 64-bit value, so a wait's order holds nothing back unless
// a test passes a limit.
std::vector<std::uint32_t> Take(WaitQueue& q, double now, std::uint64_t before = ~0ull) {
  std::vector<WaitQueue::Wait> out;
  q.TakeDue(now, before, out);
  std::vector<std::uint32_t> slots;
  for (auto& w : out) slots.push_back(w.slot);
  std::sort(slots.begin(), slots.end());
  return slots;
}

TEST(WaitQueue, WaitsComeDueAtTheirTimeWhetherNearOrBeyondTheWheel) {
  WaitQueue q;
  std::uint64_t order = 1;
  // (slot, at): within a bucket, across buckets, beyond the 32 s wheel, far beyond.
  const std::vector<std::pair<std::uint32_t, double>> waits = {
      {1, 0.001}, {2, 0.5}, {3, 0.5000001}, {4, 31.9}, {5, 40.0}, {6, 100.0}, {7, 1000.0}};
  for (auto [slot, at] : waits) q.Push({at, order++, slot});
  EXPECT_THAT(Take(q, 0.0), testing::IsEmpty());
  EXPECT_THAT(Take(q, 0.5), testing::ElementsAre(1, 2, 3)) << "3 is within the tolerance";
  double now = 0.5;
  std::vector<std::uint32_t> seen;
  // At 60 steps a second, the two checks pin a wait to the first step that reaches its time,
  // within 1e-6.
  for (; now < 1001; now += 1.0 / 60) {
    for (auto s : Take(q, now)) {
      seen.push_back(s);
      const double at = waits[s - 1].second;
      EXPECT_GE(now + 1e-6, at) << "slot " << s << " came early";
      EXPECT_LT(now - 1.0 / 60, at) << "slot " << s << " came late";
    }
  }
  EXPECT_THAT(seen, testing::ElementsAre(4, 5, 6, 7));
  EXPECT_EQ(q.size(), 0u);
}

TEST(WaitQueue, AClockThatJumpsFarStillDeliversEverythingDue) {
  WaitQueue q;
  q.Push({10, 1, 1});
  q.Push({200, 2, 2});
  q.Push({5000, 3, 3});
  EXPECT_THAT(Take(q, 4000), testing::ElementsAre(1, 2));
  EXPECT_THAT(Take(q, 5000), testing::ElementsAre(3));
}

TEST(WaitQueue, WaitsBegunInThisFrameWaitForALaterFrame) {
  WaitQueue q;
  q.Push({1.0, 5, 1});  // due, but begun in the current frame (order >= 5)
  q.Push({1.0, 4, 2});
  EXPECT_THAT(Take(q, 1.0, 5), testing::ElementsAre(2));
  EXPECT_THAT(Take(q, 1.0, 6), testing::ElementsAre(1)) << "the next frame, clock stood still";
}

}  // namespace
