#pragma once
// RaycastVehicle: Bullet's raycast vehicle, stepped with Bullet's own arithmetic in Bullet's
// order, without the work whose results nothing reads. Bullet places every wheel in the world
// twice a step (once for its transform, again for its ray) and builds each wheel's whole world
// transform, of which only a touching wheel's axle enters the friction; it also keeps the
// vehicle's speed in km/h, which nothing asks for. This one places each wheel once, works out
// only the axles that the friction reads and keeps neither the wheels' world transforms nor the
// speed (getWheelTransformWS and getCurrentSpeedKmHour say nothing about the current step).
// Backend-facing: only VehicleRig.cpp includes it.
#include <btBulletDynamicsCommon.h>

namespace engine {

class RaycastVehicle final : public btRaycastVehicle {
 public:
  RaycastVehicle(const btVehicleTuning& tuning, btRigidBody* chassis,
                 btVehicleRaycaster* raycaster);

  void updateVehicle(btScalar step) override;
  void updateFriction(btScalar timeStep) override;

 private:
  void CastRay(btWheelInfo& wheel, btRigidBody& ground);
  // The axis of the wheel's transform that Bullet's friction reads, as Bullet works it out.
  btVector3 Axle(const btWheelInfo& wheel) const;

  btVehicleRaycaster* raycaster_;
  btAlignedObjectArray<btVector3> forward_, axle_;
  btAlignedObjectArray<btScalar> forwardImpulse_, sideImpulse_;
};

}  // namespace engine
