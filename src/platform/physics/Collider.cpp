/*
 * Enters colliders into the physics world, withdraws them, and finds a collider's body by walking
 * up its parents.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
  // A disabled Rigidbody still counts and ends the search; destroyed ones are passed over.
  for (const Object* o = &gameObject(); o; o = o->parent())
    for (auto& c : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && !rb->destroyed()) return rb;
  return nullptr;
}

void Collider::OnEnable() {
  PhysicsWorld::Of(engine()).backend().Enlist(*this);
}

void Collider::OnDisable() {
  // Of would throw here; without a PhysicsWorld there is nothing to withdraw from.
  if (auto* world = engine().GetSystem<PhysicsWorld>()) world->backend().Withdraw(*this);
}

}  // namespace engine
