#include "platform/vehicle/VehicleRig.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <LinearMath/btAabbUtil2.h>

#include "platform/vehicle/CarController.h"
#include "platform/vehicle/RaycastVehicle.h"

namespace engine {
namespace {

constexpr btScalar kBoundsPad = 0.01f;  // m around a box's bounds, far more than rounding
constexpr btScalar kRegionRoom = 3.0f;  // m around the four rays' bounds

// Wheels stand on solid colliders only: never on triggers, never on their own chassis.
//
// Every collider is a box (or a body's compound of boxes), and boxes are hit here exactly: Bullet's
// own ray test against a convex shape drifts by decimetres a few hundred metres from a large
// box's centre, and a whole road is one such box. The broadphase offers the candidates; each is
// tested here and none is handed to Bullet's test.
//
// The candidates are the solid objects whose bounds in the broadphase meet a region around the
// four rays (the vehicle places every wheel's ray before it casts the first). They serve the
// steps after too, while the rays stay inside the region and no other solid object's bounds in
// the broadphase changed (BulletWorld::boundsChanges, steppedBodies): then every object whose
// box a ray can hit is among them. A candidate's boxes are placed again when it moved within
// its bounds (a kinematic body's move is stamped on it; a dynamic body moves in the step). The
// boxes are turned into their own spaces once, and a ray tests only the boxes whose bounds meet
// its own; where two boxes are hit at the very same distance, the one found first counts.
class WheelRaycaster final : public btVehicleRaycaster {
 public:
  WheelRaycaster(const BulletWorld& physics, btCollisionWorld& world,
                 const btCollisionObject* chassis)
      : physics_(physics), world_(world), chassis_(chassis) {}
  // The vehicle whose wheels cast the rays (it is made after its raycaster).
  void SetVehicle(const btRaycastVehicle& vehicle) { vehicle_ = &vehicle; }

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    Gather(from, to);
    BoxRay ray(from, to);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    for (const Box& box : boxes_)
      if (TestAabbAgainstAabb2(lo, hi, box.lo, box.hi)) ray.Test(box);
    if (!ray.hit) return nullptr;
    result.m_hitPointInWorld = from.lerp(to, ray.fraction);
    result.m_hitNormalInWorld = ray.normal;
    result.m_distFraction = ray.fraction;
    return const_cast<btCollisionObject*>(ray.hit);
  }

 private:
  // A candidate box: its object, its bounds in the world (with room for rounding), its pose and
  // the pose's inverse.
  struct Box {
    const btCollisionObject* object;
    btVector3 lo, hi;
    btTransform pose, inverse;
    btVector3 half;
  };
  // A candidate object: its boxes (boxes_[first], and on) and the stamp of its last move when
  // they were placed.
  struct Candidate {
    const btCollisionObject* object;
    std::size_t first;
    int movedAt;
  };

  // The candidates for this ray: found again at a new step unless the ones found earlier serve
  // it, and again within a step for a ray outside the region (none is).
  void Gather(const btVector3& from, const btVector3& to) {
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const bool newStep = step_ != physics_.steps();
    if (!newStep && Inside(lo, hi)) return;
    step_ = physics_.steps();
    for (int i = 0; vehicle_ && i < vehicle_->getNumWheels(); ++i) {
      const btWheelInfo& wheel = vehicle_->getWheelInfo(i);
      const btVector3& start = wheel.m_raycastInfo.m_hardPointWS;
      const btVector3 end = start + wheel.m_raycastInfo.m_wheelDirectionWS *
                                        (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
      lo.setMin(start);
      lo.setMin(end);
      hi.setMax(start);
      hi.setMax(end);
    }
    if (newStep && Inside(lo, hi) && Unchanged()) {
      Replace();
      return;
    }
    const btVector3 room(kRegionRoom, kRegionRoom, kRegionRoom);
    regionLo_ = lo - room;
    regionHi_ = hi + room;
    changes_ = physics_.boundsChanges();
    found_.clear();
    Collector collect(*this);
    world_.getBroadphase()->aabbTest(regionLo_, regionHi_, collect);
    candidates_.clear();
    boxes_.clear();
    for (const btCollisionObject* o : found_) {
      candidates_.push_back({o, boxes_.size(), o->getUserIndex3()});
      PlaceBoxes(*o, boxes_.size());
    }
  }

  bool Inside(const btVector3& lo, const btVector3& hi) const {
    return lo.x() >= regionLo_.x() && lo.y() >= regionLo_.y() && lo.z() >= regionLo_.z() &&
           hi.x() <= regionHi_.x() && hi.y() <= regionHi_.y() && hi.z() <= regionHi_.z();
  }

  // No solid object but the chassis changed its bounds since the candidates were found.
  bool Unchanged() const {
    if (physics_.boundsChanges() != changes_) return false;
    const auto& stepped = physics_.steppedBodies();
    return std::all_of(stepped.begin(), stepped.end(),
                       [&](const btCollisionObject* o) { return o == chassis_; });
  }

  // The candidates' boxes where their objects are now: a kinematic body moved by game code
  // since, any dynamic body (the step moves it before the wheels cast).
  void Replace() {
    for (Candidate& c : candidates_) {
      const bool dynamic = !c.object->isStaticOrKinematicObject();
      if (!dynamic && c.object->getUserIndex3() == c.movedAt) continue;
      c.movedAt = c.object->getUserIndex3();
      PlaceBoxes(*c.object, c.first);
    }
  }

  // Writes the boxes of `o` from boxes_[first] on, in its compound's child order.
  void PlaceBoxes(const btCollisionObject& o, std::size_t first) {
    auto place = [&](const btTransform& pose, const btCollisionShape& shape) {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      btVector3 lo, hi;
      btTransformAabb(half, kBoundsPad, pose, lo, hi);
      const Box box{&o, lo, hi, pose, pose.inverse(), half};
      if (first < boxes_.size()) {
        boxes_[first] = box;
      } else {
        boxes_.push_back(box);
      }
      ++first;
    };
    const btCollisionShape* shape = o.getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      place(o.getWorldTransform(), *shape);
    } else if (shape->isCompound()) {
      const auto& compound = static_cast<const btCompoundShape&>(*shape);
      for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (compound.getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE)
          place(o.getWorldTransform() * compound.getChildTransform(i), *compound.getChildShape(i));
    }
  }

  struct Collector final : btBroadphaseAabbCallback {
    explicit Collector(WheelRaycaster& owner) : owner(owner) {}
    bool process(const btBroadphaseProxy* proxy) override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      // Rays are of Bullet's default group and meet every group that takes them.
      if (o != owner.chassis_ && o->hasContactResponse() &&
          (proxy->m_collisionFilterMask & btBroadphaseProxy::DefaultFilter))
        owner.found_.push_back(o);
      return true;
    }
    WheelRaycaster& owner;
  };

  struct BoxRay {
    BoxRay(const btVector3& from, const btVector3& to) : from(from), to(to) {}

    // Slab test in the box's own space; a ray that starts inside the box does not hit it.
    void Test(const Box& box) {
      const btVector3 a = box.inverse(from), d = box.inverse(to) - a;
      const btVector3& half = box.half;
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
      if (face < 0 || enter < 0 || enter >= fraction) return;
      btVector3 n(0, 0, 0);
      n[face] = d[face] > 0 ? -1 : 1;
      fraction = enter;
      hit = box.object;
      normal = box.pose.getBasis() * n;
    }

    btVector3 from, to;
    btScalar fraction = 1;
    const btCollisionObject* hit = nullptr;
    btVector3 normal{0, 1, 0};
  };

  const BulletWorld& physics_;
  btCollisionWorld& world_;
  const btCollisionObject* chassis_;
  const btRaycastVehicle* vehicle_ = nullptr;
  std::uint64_t step_ = 0;
  std::uint64_t changes_ = 0;  // BulletWorld::boundsChanges when the candidates were found
  btVector3 regionLo_{1, 1, 1}, regionHi_{-1, -1, -1};  // holds nothing until the first search
  std::vector<const btCollisionObject*> found_;
  std::vector<Candidate> candidates_;
  std::vector<Box> boxes_;
};

btVector3 ToBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}

constexpr int kFrontLeft = 0, kFrontRight = 1;
constexpr int kRearLeft = 2, kRearRight = 3;

}  // namespace

VehicleRig::VehicleRig(BulletWorld& world, BulletWorld::Chassis chassis, const CarController& car)
    : world_(world), serial_(chassis.serial) {
  const glm::vec3 wheels[4] = {car.frontLeftWheel, car.frontRightWheel, car.rearLeftWheel,
                               car.rearRightWheel};
  auto raycaster = std::make_unique<WheelRaycaster>(world, world.dynamics(), chassis.body);
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<RaycastVehicle>(tuning, chassis.body, raycaster.get());
  raycaster->SetVehicle(*vehicle_);
  raycaster_ = std::move(raycaster);
  vehicle_->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
  const btVector3 down(0, -1, 0);
  // Bullet's forward is up x axle: the axle points left for +Z forward.
  const btVector3 axle(-1, 0, 0);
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
