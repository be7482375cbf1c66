/*
 * Owns the Bullet backend, hands it each fixed step and finds the world of an engine.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineError.h"
#include "platform/physics/BulletWorld.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Engine& engine) : backend_(std::make_unique<BulletWorld>(engine)) {}

// Defined here because destroying the unique_ptr needs the complete BulletWorld, which the header
// only declares.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (auto* world = engine.GetSystem<PhysicsWorld>()) return *world;
  throw EngineError(
      "this engine has no PhysicsWorld (SystemRegistry::InstallAll gives an engine one)");
}

void PhysicsWorld::FixedStep(double dt) {
  backend_->Step(static_cast<float>(dt));
}

BUSGAME_REGISTER_SYSTEM(PhysicsWorld, Physics)

}  // namespace engine
