#include "platform/core/WaitQueue.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A wait is due when its clock has reached the target; the tolerance absorbs the rounding of
// summed frame steps (60 steps of 1/60 s must make exactly one second).
constexpr double kTimeEpsilon = 1e-6;

bool Later(const WaitQueue::Wait& a, const WaitQueue::Wait& b) {
  return a.at != b.at ? a.at > b.at : a.order > b.order;
}

}  // namespace

WaitQueue::WaitQueue() : buckets_(kBuckets) {}

std::int64_t WaitQueue::BucketOf(double at) {
  return static_cast<std::int64_t>(std::floor(at / kBucketSeconds));
}

void WaitQueue::Push(const Wait& wait) {
  const std::int64_t b = std::max(BucketOf(wait.at), cursor_);
  if (b - cursor_ >= kBuckets) {
    PushOverflow(wait);
    return;
  }
  buckets_[static_cast<std::size_t>(b % kBuckets)].push_back(wait);
  ++inWheel_;
}

void WaitQueue::TakeDue(double now, std::uint64_t before, std::vector<Wait>& out) {
  const double limit = now + kTimeEpsilon;
  // Waits beyond the wheel that are due already (a clock that jumped far).
  while (!overflow_.empty() && overflow_.front().at <= limit && overflow_.front().order < before) {
    out.push_back(overflow_.front());
    PopOverflow();
  }
  const std::int64_t last = BucketOf(limit);
  if (last < cursor_) return;
  if (inWheel_ > 0) {
    const std::int64_t end = std::min(last, cursor_ + kBuckets - 1);
    std::vector<Wait>& lastBucket = buckets_[static_cast<std::size_t>(end % kBuckets)];
    for (std::int64_t b = cursor_; b <= end && inWheel_ > 0; ++b) {
      std::vector<Wait>& bucket = buckets_[static_cast<std::size_t>(b % kBuckets)];
      std::size_t keep = 0;
      for (const Wait& w : bucket) {
        if (w.at <= limit && w.order < before) {
          out.push_back(w);
          --inWheel_;
        } else if (&bucket == &lastBucket) {
          bucket[keep++] = w;
        } else {
          lastBucket.push_back(w);  // begun this frame: wait in the bucket the cursor stays on
        }
      }
      bucket.resize(keep);
    }
    cursor_ = end;
  } else {
    cursor_ = last;
  }
  // Waits that the wheel now reaches move in from the heap.
  while (!overflow_.empty() && BucketOf(overflow_.front().at) - cursor_ < kBuckets) {
    const Wait w = overflow_.front();
    PopOverflow();
    Push(w);
  }
}

void WaitQueue::PushOverflow(const Wait& wait) {
  std::size_t i = overflow_.size();
  overflow_.push_back(wait);
  while (i > 0) {
    const std::size_t parent = (i - 1) / 4;
    if (!Later(overflow_[parent], wait)) break;
    overflow_[i] = overflow_[parent];
    i = parent;
  }
  overflow_[i] = wait;
}

void WaitQueue::PopOverflow() {
  const Wait last = overflow_.back();
  overflow_.pop_back();
  const std::size_t n = overflow_.size();
  if (n == 0) return;
  std::size_t i = 0;
  for (;;) {
    const std::size_t first = 4 * i + 1;
    if (first >= n) break;
    std::size_t best = first;
    for (std::size_t c = first + 1; c < std::min(first + 4, n); ++c)
      if (Later(overflow_[best], overflow_[c])) best = c;
    if (!Later(last, overflow_[best])) break;
    overflow_[i] = overflow_[best];
    i = best;
  }
  overflow_[i] = last;
}

}  // namespace engine
