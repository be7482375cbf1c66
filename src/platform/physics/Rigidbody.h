#pragma once
// Rigidbody: makes its object a body of the physics world. Its solid colliders (on this object
// and on descendants without a Rigidbody of their own) form its shape.
//
// - Dynamic (isKinematic false): the simulation moves it; after each fixed step its pose is
//   written to the Transform. Game code that moves the Transform teleports the body at the next
//   fixed step and keeps its velocity.
// - Kinematic: the body keeps the pose of its Transform exactly, has zero velocity and pushes
//   dynamic bodies without being pushed; moving the Transform moves (teleports) it.
// Settings are plain fields: a change takes effect at the next fixed step. While the Rigidbody is
// disabled, its body and its colliders are out of the world.
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

class BulletWorld;

class Rigidbody : public Behaviour {
 public:
  float mass = 1.0f;          // kg; at least 0.001 for a dynamic body
  bool isKinematic = false;   // frozen in place, moved only by its Transform
  float drag = 0.0f;          // linear drag (1/s): dv/dt = -drag * v
  float angularDrag = 0.05f;  // angular drag (1/s)
  bool useGravity = true;

  // The linear velocity (m/s) after the last fixed step or as last set; zero while kinematic.
  glm::vec3 velocity() const;
  // Replaces the linear velocity at the next fixed step (a dynamic body only).
  void SetVelocity(const glm::vec3& velocity);
  // The angular velocity (rad/s about world axes), read and replaced as the linear one.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& angularVelocity);
  // A force (N) in world space, applied during the next fixed step and then cleared.
  void AddForce(const glm::vec3& force);

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeInfo<Rigidbody>& t);

 private:
  friend class BulletWorld;
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  glm::vec3 force_{0.0f};
  bool velocitySet_ = false;
  bool angularVelocitySet_ = false;
};

}  // namespace engine
