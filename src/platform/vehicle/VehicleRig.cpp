#include "platform/vehicle/VehicleRig.h"

#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/vehicle/CarController.h"

namespace engine {
namespace {

// Wheels stand on solid colliders only: never on triggers, never on their own chassis.
class WheelRaycaster final : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const btCollisionObject* chassis)
      : world_(world), chassis_(chassis) {}

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    Callback hit(from, to, chassis_);
    world_.rayTest(from, to, hit);
    if (!hit.hasHit()) return nullptr;
    result.m_hitPointInWorld = hit.m_hitPointWorld;
    result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
    result.m_distFraction = hit.m_closestHitFraction;
    return const_cast<btCollisionObject*>(hit.m_collisionObject);
  }

 private:
  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    Callback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self_(self) {
      // The default ray test is off by centimetres on large boxes (a whole road is one).
      m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o == self_ || !o->hasContactResponse()) return false;
      return ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self_;
  };

  btCollisionWorld& world_;
  const btCollisionObject* chassis_;
};

btVector3 ToBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}

constexpr int kFrontLeft = 0, kFrontRight = 1;
constexpr int kRearLeft = 2, kRearRight = 3;

}  // namespace

VehicleRig::VehicleRig(BulletWorld& world, BulletWorld::Chassis chassis, const CarController& car)
    : world_(world),
      serial_(chassis.serial),
      raycaster_(std::make_unique<WheelRaycaster>(world.dynamics(), chassis.body)) {
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis.body, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
  const btVector3 down(0, -1, 0);
  // Bullet's forward is up x axle: the axle points left for +Z forward.
  const btVector3 axle(-1, 0, 0);
  const glm::vec3 wheels[4] = {car.frontLeftWheel, car.frontRightWheel, car.rearLeftWheel,
                               car.rearRightWheel};
  // Critically damped share of the spring: compression 0.3, rebound 0.5 (Bullet's own advice).
  const float critical = 2.0f * std::sqrt(car.suspensionStiffness);
  for (int i = 0; i < 4; ++i) {
    btWheelInfo& w = vehicle_->addWheel(ToBt(wheels[i]), down, axle, car.suspensionRestLength,
                                        car.wheelRadius, tuning, i < 2);
    w.m_suspensionStiffness = car.suspensionStiffness;
    w.m_wheelsDampingCompression = 0.3f * critical;
    w.m_wheelsDampingRelaxation = 0.5f * critical;
    w.m_frictionSlip = car.tyreGrip;
    w.m_rollInfluence = 0.1f;       // keeps a tall bus on its wheels in turns
    w.m_maxSuspensionForce = 1e7f;  // N: far above the load of a loaded bus
    w.m_maxSuspensionTravelCm = car.suspensionRestLength * 100.0f;
  }
  world_.AddBodyAction(serial_, vehicle_.get());
}

VehicleRig::~VehicleRig() {
  world_.RemoveBodyAction(vehicle_.get());
}

void VehicleRig::Drive(float engineForcePerWheel, float brakeImpulsePerWheel, float steerRadians) {
  for (int i : {kRearLeft, kRearRight}) vehicle_->applyEngineForce(engineForcePerWheel, i);
  for (int i = 0; i < 4; ++i) vehicle_->setBrake(brakeImpulsePerWheel, i);
  for (int i : {kFrontLeft, kFrontRight}) vehicle_->setSteeringValue(steerRadians, i);
}

}  // namespace engine
