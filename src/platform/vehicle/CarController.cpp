#include "platform/vehicle/CarController.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineError.h"
#include "platform/core/LiveList.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleRig.h"

namespace engine {
namespace {

constexpr float kMsToKmh = 3.6f;
constexpr int kDrivenWheels = 2;
constexpr int kWheels = 4;
constexpr float kGravity = 9.81f;  // m/s^2

}  // namespace

CarController::CarController() {
  LiveList<CarController>::Add(this);
}
CarController::~CarController() {
  LiveList<CarController>::Remove(this);
}

Rigidbody& CarController::chassis() const {
  auto* rb = gameObject().GetComponent<Rigidbody>();
  if (!rb)
    throw EngineError("CarController on '" + gameObject().path() +
                      "' needs a Rigidbody on the same object");
  return *rb;
}

float CarController::speedKmh() const {
  const auto* rb = gameObject().GetComponent<Rigidbody>();
  if (!rb) return 0.0f;
  // Along the road only: the suspension's last push shows as a small vertical velocity even at
  // rest, which a speedometer does not see.
  const glm::vec3 v = rb->velocity();
  const glm::vec3 up = transform().up();
  return glm::length(v - glm::dot(v, up) * up) * kMsToKmh;
}

float CarController::forwardSpeedKmh() const {
  const auto* rb = gameObject().GetComponent<Rigidbody>();
  return rb ? glm::dot(rb->velocity(), transform().forward()) * kMsToKmh : 0.0f;
}

namespace {

// Where an object stands in the hierarchy: its root's place among the roots, then each
// ancestor's place among its siblings, down to its own.
std::vector<int> HierarchyPlace(const Object& o) {
  std::vector<int> place;
  for (const Object* a = &o; a; a = a->parent()) place.push_back(a->siblingIndex());
  std::reverse(place.begin(), place.end());
  return place;
}

bool InDestroyedSubtree(const Object& o) {
  for (const Object* a = &o; a; a = a->parent())
    if (a->destroyed()) return true;
  return false;
}

}  // namespace

// The cars alive are few: the first one in hierarchy order (depth first, the order a scan of
// the scene meets them) among those that are enabled on active objects.
CarController* CarController::FindActive(Engine& engine) {
  CarController* best = nullptr;
  std::vector<int> bestPlace;
  for (CarController* car : LiveList<CarController>::All()) {
    if (&car->engine() != &engine || !car->isActiveAndEnabled()) continue;
    if (InDestroyedSubtree(car->gameObject())) continue;
    if (!best) {
      best = car;
      continue;
    }
    if (bestPlace.empty()) bestPlace = HierarchyPlace(best->gameObject());
    std::vector<int> place = HierarchyPlace(car->gameObject());
    if (place < bestPlace) {
      best = car;
      bestPlace = std::move(place);
    }
  }
  return best;
}

void CarController::Start() {
  chassis().mass = mass;
}

void CarController::FixedUpdate() {
  Rigidbody& rb = chassis();
  BulletWorld& world = PhysicsWorld::Of(engine()).backend();
  const BulletWorld::Chassis body = world.FindChassis(rb);
  if (!body.body || rb.isKinematic) {
    rig_.reset();  // a frozen chassis has no vehicle: nothing may push it
    return;
  }
  if (!rig_ || rig_->serial() != body.serial) {
    rig_.reset();
    rig_ = std::make_unique<VehicleRig>(world, body, *this);
  }

  const float t = std::clamp(throttle, -1.0f, 1.0f);
  const float b = std::clamp(brake, 0.0f, 1.0f);
  const float s = std::clamp(steer, -1.0f, 1.0f);
  const float forward = forwardSpeedKmh();
  float force = 0.0f;
  if (engineRunning && b == 0.0f) {
    if (t > 0 && forward < maxSpeed) force = t * maxEngineForce;
    if (t < 0 && -forward < maxReverseSpeed) force = t * maxEngineForce;
  }
  const float dt = static_cast<float>(Time::fixedDeltaTime);
  // With no engine force a wheel's brake impulse is the most its rolling may take away, so the
  // rolling resistance goes in as a light brake.
  const float brakeForce = b > 0 ? b * maxBrakeForce : rollingResistance * mass * kGravity;
  rig_->Drive(force / kDrivenWheels, brakeForce / kWheels * dt, glm::radians(s * maxSteerAngle));
  world.SetDragShare(rb, dragShare);
  body.body->setFriction(hullFriction);

  btVector3 spin = body.body->getAngularVelocity();
  spin.setY(spin.y() * (1.0f - std::clamp(steerHelperAngularVelStrength, 0.0f, 1.0f)));
  body.body->setAngularVelocity(spin);
  body.body->activate(true);  // a car never falls asleep under its driver
}

void CarController::OnDisable() {
  rig_.reset();
  if (auto* rb = gameObject().GetComponent<Rigidbody>())
    PhysicsWorld::Of(engine()).backend().SetDragShare(*rb, 1.0f);
}

void CarController::Describe(TypeInfo<CarController>& t) {
  t.field("frontLeftWheel", &CarController::frontLeftWheel);
  t.field("frontRightWheel", &CarController::frontRightWheel);
  t.field("rearLeftWheel", &CarController::rearLeftWheel);
  t.field("rearRightWheel", &CarController::rearRightWheel);
  t.field("wheelRadius", &CarController::wheelRadius).Positive();
  t.field("suspensionRestLength", &CarController::suspensionRestLength);
  t.field("suspensionStiffness", &CarController::suspensionStiffness);
  t.field("tyreGrip", &CarController::tyreGrip);
  t.field("mass", &CarController::mass).Positive();
  t.field("maxEngineForce", &CarController::maxEngineForce);
  t.field("maxBrakeForce", &CarController::maxBrakeForce);
  t.field("maxSteerAngle", &CarController::maxSteerAngle);
  t.field("maxSpeed", &CarController::maxSpeed);
  t.field("maxReverseSpeed", &CarController::maxReverseSpeed);
  t.field("rollingResistance", &CarController::rollingResistance);
  t.field("dragShare", &CarController::dragShare);
  t.field("hullFriction", &CarController::hullFriction);
  t.field("steerHelperAngularVelStrength", &CarController::steerHelperAngularVelStrength);
  t.field("engineRunning", &CarController::engineRunning);
  t.op("StartEngine", &CarController::StartEngine);
  t.op("KillEngine", &CarController::KillEngine);
}

BUSGAME_REGISTER(CarController)

}  // namespace engine
