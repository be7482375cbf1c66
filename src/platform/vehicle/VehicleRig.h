#pragma once
// VehicleRig: the Bullet raycast vehicle of one CarController, built on its chassis and added
// to the physics world as an action of that body. Backend-facing: only CarController.cpp
// includes it.
#include <cstdint>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletWorld.h"

namespace engine {

class CarController;

class VehicleRig {
 public:
  VehicleRig(BulletWorld& world, BulletWorld::Chassis chassis, const CarController& car);
  ~VehicleRig();
  VehicleRig(const VehicleRig&) = delete;
  VehicleRig& operator=(const VehicleRig&) = delete;

  std::uint64_t serial() const { return serial_; }
  // This step's controls: force (N) on each driven wheel, brake impulse (N s) on each wheel,
  // front-wheel angle (radians, positive to the right).
  void Drive(float engineForcePerWheel, float brakeImpulsePerWheel, float steerRadians);

 private:
  BulletWorld& world_;
  std::uint64_t serial_;
  std::unique_ptr<btVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
};

}  // namespace engine
