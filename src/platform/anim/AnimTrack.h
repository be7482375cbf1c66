#pragma once
// AnimTrack: one animated property of one object, as keyframes interpolated linearly. Before
// the first key the first value holds, after the last key the last one.
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class AnimProperty {
  LocalPosition,  // vec3
  LocalRotation,  // vec3, Euler degrees
  LocalScale,     // vec3
  Alpha,          // float: the alpha of the object's UI graphic
  Color,          // vec4: the colour of the object's UI graphic
};

struct AnimKey {
  float time;
  glm::vec4 value;  // unused components are 0
};

struct AnimTrack {
  std::string path;  // object below the animator's object ("" = the object itself, "A/B")
  AnimProperty property = AnimProperty::LocalPosition;
  std::vector<AnimKey> keys;  // sorted by time

  glm::vec4 Evaluate(float time) const;
  // The same, starting the search for time's keys where the last one ended (cursor, 0 at
  // first): time mostly moves forward a little. Inline while it stays between the same keys.
  glm::vec4 Evaluate(float time, std::size_t& cursor) const {
    if (cursor > 0 && cursor < keys.size() && time > keys.front().time &&
        keys[cursor - 1].time <= time && time < keys[cursor].time)
      return Blend(keys[cursor - 1], keys[cursor], time);
    return Search(time, cursor);
  }
  float lastTime() const { return keys.empty() ? 0.0f : keys.back().time; }

 private:
  // The value at time, between two keys: prev.time <= time < after.time.
  static glm::vec4 Blend(const AnimKey& prev, const AnimKey& after, float time) {
    const float span = after.time - prev.time;
    const float u = span > 0 ? (time - prev.time) / span : 1.0f;
    return glm::mix(prev.value, after.value, u);
  }
  glm::vec4 Search(float time, std::size_t& cursor) const;
};

}  // namespace engine
