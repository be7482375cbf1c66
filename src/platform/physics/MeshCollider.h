#pragma once
// MeshCollider: the shape of the object's mesh, as its bounding box: the unit cube around the
// object's origin (every primitive of the object's MeshRenderer is drawn at unit size), scaled by
// the object's world scale. A "plane" is the unit square at y = 0, so its collider is the unit box
// just below it: a floor that nothing falls through.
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

  glm::vec3 boxCenter() const override;
  glm::vec3 boxSize() const override { return glm::vec3(1.0f); }
  bool movable() const override { return convex; }

  static void Describe(TypeInfo<MeshCollider>& t);
};

}  // namespace engine
