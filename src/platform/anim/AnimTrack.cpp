/*
 * Finds the keys around a time and blends them, reusing the caller's cursor when playback moves
 * forward.
 */
#include "platform/anim/AnimTrack.h"

#include <algorithm>

namespace engine {

glm::vec4 AnimTrack::Evaluate(float time) const {
  std::size_t cursor = 0;
  return Evaluate(time, cursor);
}

glm::vec4 AnimTrack::Search(float time, std::size_t& cursor) const {
  if (keys.empty()) return glm::vec4(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // next is the first key after time: keys[next - 1].time <= time < keys[next].time.
  std::size_t next = cursor;
  // An unusable cursor, or time moved backwards, needs a binary search. Otherwise the walk ends in
  // range, since time is before the last key.
  if (next == 0 || next >= keys.size() || keys[next - 1].time > time) {
    next = static_cast<std::size_t>(
        std::upper_bound(keys.begin(), keys.end(), time,
                         [](float t, const AnimKey& k) { return t < k.time; }) -
        keys.begin());
  } else {
    while (keys[next].time <= time) ++next;
  }
  cursor = next;
  return Blend(keys[next - 1], keys[next], time);
}

}  // namespace engine
