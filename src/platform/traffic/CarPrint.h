#pragma once
// CarPrint: an object's footprint kept between looks. It is worked out again only when the
// object's transform changed (its change stamp) or its box collider did (another one, or its
// size or centre written); and then its turn (forward, right and the box centre's offset from
// the origin) only when its world rotation, scale or box centre changed. The footprint is bit
// for bit the one worked out afresh.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/traffic/Footprint.h"

namespace engine {

class BoxCollider;
class Object;

class CarPrint {
 public:
  // The object's footprint now: its box collider's, else a car's default size.
  const Footprint& Of(const Object& object);
  // The same, worked out afresh.
  static Footprint Fresh(const Object& object);

 private:
  Footprint print_;
  std::uint64_t stamp_ = 0;  // the transform's change stamp print_ was made at (0: none yet)
  const BoxCollider* box_ = nullptr;
  glm::vec3 size_{0.0f}, centre_{0.0f};  // box_'s then
  // The turn, and the world rotation and scaled box centre it was made from.
  bool turned_ = false;
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 local_{0.0f}, offset_{0.0f};
  glm::vec2 forward_{0, 1};
};

}  // namespace engine
