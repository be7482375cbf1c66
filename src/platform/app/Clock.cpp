/*
 * Now returns the pinned time if there is one, else the system's; Advance builds on Now, so it
 * works in both cases.
 */
#include "platform/app/Clock.h"

#include <optional>

namespace engine {
namespace {

std::optional<Clock::TimePoint>& pinned() {
  static std::optional<Clock::TimePoint> t;
  return t;
}

}  // namespace

Clock::TimePoint Clock::Now() {
  return pinned() ? *pinned() : std::chrono::system_clock::now();
}

void Clock::Set(TimePoint t) {
  pinned() = t;
}

void Clock::Advance(Duration d) {
  pinned() = Now() + d;
}

void Clock::UseSystemClock() {
  pinned().reset();
}

}  // namespace engine
