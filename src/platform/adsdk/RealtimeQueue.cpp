/*
 * Holds callbacks until their due real time: Post stamps each one, and Run takes out the due batch
 * before calling any of it.
 */
#include "platform/adsdk/RealtimeQueue.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace engine::ads {
namespace {

constexpr double kTimeEpsilon = 1e-6;  // summed frame steps must not miss an exact due time

}  // namespace

void RealtimeQueue::Post(double delaySeconds, std::string who, std::function<void()> fn) {
  // A negative delay counts as 0.
  items_.push_back({Time::realtimeSinceStartup + std::max(0.0, delaySeconds), nextOrder_++,
                    std::move(who), std::move(fn)});
}

void RealtimeQueue::Run() {
  const double now = Time::realtimeSinceStartup + kTimeEpsilon;
  std::vector<Item> due;
  // Items still waiting move to the front, so split marks the first due one.
  auto split = std::stable_partition(items_.begin(), items_.end(),
                                     [now](const Item& i) { return i.due > now; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(items_.end()));
  items_.erase(split, items_.end());
  std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // The batch has already left items_, so a callback may Post without disturbing this loop.
  for (Item& item : due) Engine::Guard(item.who, item.fn);
}

void RealtimeQueue::Guard(const std::string& who, const std::function<void()>& fn) {
  Engine::Guard(who, fn);
}

}  // namespace engine::ads
