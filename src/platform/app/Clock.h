#pragma once
// The device's local wall clock: what the player's clock says, moved when the device clock is
// changed. Only code that must follow that clock reads it (ad expiry); game timing uses Time.
// Tests pin it with Set and move it with Advance.
#include <chrono>

namespace engine {

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  using Duration = std::chrono::system_clock::duration;

  static TimePoint Now();
  // Pins the clock at t (it stands still until Advance or UseSystemClock).
  static void Set(TimePoint t);
  // Moves a pinned clock; pins it at now + d when it was running.
  static void Advance(Duration d);
  static void UseSystemClock();
};

}  // namespace engine
