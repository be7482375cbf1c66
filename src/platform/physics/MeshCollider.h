#pragma once
// MeshCollider: the object's own shape. Every object's mesh is modelled as the unit cube around
// its origin, so the shape is a box of the object's world scale.
//
// A non-convex mesh cannot be part of a dynamic body: on a Rigidbody that is not kinematic it
// takes no part until `convex` is set (as the knocked-over street light does when it falls).
// Static, kinematic and trigger mesh colliders take part either way.
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  bool convex = false;

  glm::vec3 boxCenter() const override { return glm::vec3(0.0f); }
  glm::vec3 boxSize() const override { return glm::vec3(1.0f); }
  bool movable() const override { return convex; }

  static void Describe(TypeInfo<MeshCollider>& t);
};

}  // namespace engine
