#include "platform/vehicle/VehicleRig.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle/CarController.h"

namespace engine {
namespace {

// Wheels stand on solid colliders only: never on triggers, never on their own chassis.
//
// Every collider is a box (or a body's compound of boxes), and boxes are hit here exactly: Bullet's
// own ray test against a convex shape drifts by decimetres a few hundred metres from a large
// box's centre, and a whole road is one such box. The broadphase offers the candidates whose
// bounds the ray crosses; each is tested here and none is handed to Bullet's test.
class WheelRaycaster final : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const btCollisionObject* chassis)
      : world_(world), chassis_(chassis) {}

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    BoxRay ray(from, to, chassis_);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = from.lerp(to, ray.m_closestHitFraction);
    result.m_hitNormalInWorld = ray.normal;
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
  }

 private:
  struct BoxRay : btCollisionWorld::RayResultCallback {
    BoxRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : from(from), to(to), self(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o != self && o->hasContactResponse() && RayResultCallback::needsCollision(proxy))
        const_cast<BoxRay*>(this)->Test(*o);
      return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }

    void Test(const btCollisionObject& o) {
      const btCollisionShape* shape = o.getCollisionShape();
      if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        TestBox(o, o.getWorldTransform(), static_cast<const btBoxShape&>(*shape));
      } else if (shape->isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(*shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
          if (compound.getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE)
            TestBox(o, o.getWorldTransform() * compound.getChildTransform(i),
                    static_cast<const btBoxShape&>(*compound.getChildShape(i)));
      }
    }

    // Slab test in the box's own space; a ray that starts inside the box does not hit it.
    void TestBox(const btCollisionObject& o, const btTransform& pose, const btBoxShape& box) {
      const btTransform inverse = pose.inverse();
      const btVector3 a = inverse(from), d = inverse(to) - a;
      const btVector3 half = box.getHalfExtentsWithMargin();
      btScalar enter = -1, leave = 1;
      int face = -1;
      for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
          if (a[i] < -half[i] || a[i] > half[i]) return;
          continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
          enter = t0;
          face = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return;
      }
      if (face < 0 || enter < 0 || enter >= m_closestHitFraction) return;
      btVector3 n(0, 0, 0);
      n[face] = d[face] > 0 ? -1 : 1;
      m_closestHitFraction = enter;
      m_collisionObject = &o;
      normal = pose.getBasis() * n;
    }

    btVector3 from, to;
    const btCollisionObject* self;
    btVector3 normal{0, 1, 0};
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
