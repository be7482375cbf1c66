#pragma once
// Collider: a box-shaped part of the physics world on its object.
//
// - Solid, attached to a Rigidbody (on this object or the nearest ancestor that has one): part of
//   that body's shape.
// - Solid, no Rigidbody: a static collider (roads, kerbs, buildings). It follows its Transform
//   when game code moves it.
// - isTrigger: a trigger volume that reports other colliders entering and leaving it. Reports
//   need at least one side attached to a Rigidbody (static triggers do not see static colliders)
//   and real contact (overlapping bounding boxes are not enough).
//
// Trigger reports, after each fixed step: OnTriggerEnter(other) / OnTriggerExit(other) go to
// every enabled Behaviour on the collider's object and, when the collider sits on a child of its
// Rigidbody's object, to every enabled Behaviour on that object too; the same for the other
// side. A report is given only while both colliders are still in the world: a callback that
// disables or deactivates one of them stops the reports of that pair still to come.
//
// Disabling a collider, deactivating its object or destroying it takes it out of the world at
// once and reports no exit for the volumes it was in; enabling it again reports enters anew.
// Which Rigidbody a collider belongs to is decided when it enters the world.
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace engine {

class Rigidbody;

class Collider : public Behaviour {
 public:
  bool isTrigger = false;

  // The Rigidbody on this object or the nearest ancestor that has one, or nullptr.
  Rigidbody* attachedRigidbody() const;

  // The collider's box in its object's local space (scaled by the object's world scale).
  virtual glm::vec3 boxCenter() const = 0;
  virtual glm::vec3 boxSize() const = 0;
  // Whether it can be part of a moving (dynamic) body's shape.
  virtual bool movable() const { return true; }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
