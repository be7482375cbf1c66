#include "platform/anim/AnimTrack.h"

#include <algorithm>

namespace engine {

glm::vec4 AnimTrack::Evaluate(float time) const {
  if (keys.empty()) return glm::vec4(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimKey& k) { return t < k.time; });
  auto prev = next - 1;
  const float span = next->time - prev->time;
  const float u = span > 0 ? (time - prev->time) / span : 1.0f;
  return glm::mix(prev->value, next->value, u);
}

}  // namespace engine
