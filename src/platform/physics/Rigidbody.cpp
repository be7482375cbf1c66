/*
 * Holds what game code asks of a body until the physics backend, a friend class, takes it up at a
 * fixed step. Setters store a value and raise a flag, while forces add up.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

glm::vec3 Rigidbody::velocity() const {
  // Masks the reading only: velocity_ keeps its value while the body is kinematic.
  return isKinematic ? glm::vec3(0.0f) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  velocity_ = velocity;
  // The flag marks a request even when the new velocity is zero or equal to the old one.
  velocitySet_ = true;
}

glm::vec3 Rigidbody::angularVelocity() const {
  return isKinematic ? glm::vec3(0.0f) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
  angularVelocity_ = angularVelocity;
  angularVelocitySet_ = true;
}

void Rigidbody::AddForce(const glm::vec3& force) {
  // Calls add up: 10 N and then 5 N along one axis make 15 N.
  force_ += force;
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Of(engine()).backend().Enlist(*this);
}

void Rigidbody::OnDisable() {
  if (auto* world = engine().GetSystem<PhysicsWorld>()) world->backend().Withdraw(*this);
}

void Rigidbody::Describe(TypeInfo<Rigidbody>& t) {
  t.field("mass", &Rigidbody::mass).Positive();
  t.field("isKinematic", &Rigidbody::isKinematic);
  t.field("drag", &Rigidbody::drag);
  t.field("angularDrag", &Rigidbody::angularDrag);
  t.field("useGravity", &Rigidbody::useGravity);
}

BUSGAME_REGISTER(Rigidbody)

}  // namespace engine
