#pragma once
// Calls waiting for a moment of real time (Time::realtimeSinceStartup). The SDK services post
// completions and events here and run the queue from their system's EarlyUpdate, so every
// callback reaches the game on the main thread, in the frame loop, and never inside the call
// that caused it. Real time, not game time: ads load and run while the time scale is 0 (the
// loading countdown in front of an interstitial stops game time).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::ads {

class RealtimeQueue {
 public:
  // fn runs in the first Run at or after now + delaySeconds that starts after this call.
  // `who` names the callback in the error line if it throws.
  void Post(double delaySeconds, std::string who, std::function<void()> fn);

  // Runs the due calls in order of due time, then of posting. Calls posted meanwhile wait for
  // the next Run. Each call is an error boundary (one "error: " line, the rest still run).
  void Run();

  bool empty() const { return items_.empty(); }

  // Calls a copy of handler (so it may replace or destroy its owner meanwhile) as its own error
  // boundary; an empty handler is skipped.
  template <class F, class... A>
  static void Fire(const std::string& who, const F& handler, const A&... args) {
    if (!handler) return;
    F copy = handler;
    Guard(who, [&] { copy(args...); });
  }
  void Clear() { items_.clear(); }

 private:
  static void Guard(const std::string& who, const std::function<void()>& fn);

  struct Item {
    double due;
    std::uint64_t order;
    std::string who;
    std::function<void()> fn;
  };
  std::vector<Item> items_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace engine::ads
