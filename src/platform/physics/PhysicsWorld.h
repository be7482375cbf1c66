#pragma once
// PhysicsWorld: the rigid-body world of one engine. It steps once per fixed step (0.02 s, one
// substep, gravity -9.81 on Y), after every FixedUpdate of that step:
//   1. colliders and bodies enabled since the last step enter the world
//   2. what game code changed is read: moved Transforms of bodies; isKinematic, mass, drag,
//      useGravity; the sizes, centres and flags of bodies' colliders; static colliders and
//      triggers whose transform chain changed (with their sizes, centres and flags then)
//   3. the simulation steps
//   4. dynamic bodies write their pose to their Transform
//   5. trigger volumes report enters and exits (Collider.h)
// Components reach it through PhysicsWorld::Of(engine); game code never needs it. The Bullet
// side lives in BulletWorld, which only the physics and vehicle packages include.
#include <memory>

#include "platform/core/System.h"

namespace engine {

class Engine;
class BulletWorld;

class PhysicsWorld : public System {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // The engine's physics world; throws EngineError when the engine has none.
  static PhysicsWorld& Of(Engine& engine);

  void FixedStep(double dt) override;

  BulletWorld& backend() { return *backend_; }

 private:
  std::unique_ptr<BulletWorld> backend_;
};

}  // namespace engine
