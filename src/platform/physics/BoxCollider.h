#pragma once
// BoxCollider: a box of `size` around `center`, both in the object's local space.
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};

  glm::vec3 boxCenter() const override { return center; }
  glm::vec3 boxSize() const override { return size; }

  static void Describe(TypeInfo<BoxCollider>& t);
};

}  // namespace engine
