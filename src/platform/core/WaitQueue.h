#pragma once
// The time-ordered queue of a clock's waits: a wheel of short buckets covering the next half
// minute, and a heap for waits beyond it. Taking the due waits of a frame visits only the
// buckets the clock passed, so waits that are not due cost nothing per frame.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class WaitQueue {
 public:
  struct Wait {
    double at;            // clock reading at which it is due
    std::uint64_t order;  // when the wait began (unique, increasing)
    std::uint32_t slot;   // the sequence waiting
  };

  WaitQueue();
  void Push(const Wait& wait);
  // Moves every wait with at <= now (within the clock tolerance) that began before `before`
  // into `out`, in no particular order.
  void TakeDue(double now, std::uint64_t before, std::vector<Wait>& out);
  std::size_t size() const { return inWheel_ + overflow_.size(); }

 private:
  static constexpr double kBucketSeconds = 1.0 / 128;
  static constexpr std::int64_t kBuckets = 4096;  // 32 s ahead

  static std::int64_t BucketOf(double at);
  void PushOverflow(const Wait& wait);
  void PopOverflow();

  std::vector<std::vector<Wait>> buckets_;
  std::int64_t cursor_ = 0;  // the earliest bucket that may hold waits
  std::size_t inWheel_ = 0;
  std::vector<Wait> overflow_;  // 4-ary min-heap by (at, order)
};

}  // namespace engine
