#pragma once
// What the rewarded operations take for `reward` and `failed`: a call without arguments. An
// empty one is skipped.
#include <functional>

using AdCallback = std::function<void()>;

// Calls cb when it is set.
inline void CallIfSet(const AdCallback& cb) {
  if (cb) cb();
}
