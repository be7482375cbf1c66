#pragma once
// CarController: drives its object's Rigidbody (the chassis) as a raycast vehicle with four
// wheels: the front pair steers, the rear pair drives, all four brake.
//
// Inputs (each fixed step; clamped): throttle in [-1, 1] (negative drives in reverse), brake in
// [0, 1], steer in [-1, 1] (positive turns right). OnScreenInput writes them every frame; tests
// and the autopilot may set them directly. With the engine off the throttle does nothing; the
// brakes still work. While the chassis is kinematic the vehicle does nothing at all.
//
// Defaults are tuned for a 12 t city bus whose origin is at road level: on a flat road it goes
// from standstill to 50 km/h in about 10 s at full throttle, stops from 50 km/h within about
// 20 m at full brake, and with no pedal it rolls on, losing under 2 km/h per second (its tyres'
// rolling resistance and a small share of the chassis's drag). Its hull slides along what it
// touches, so a bus that grazes a wall glances off and keeps going. The wheel settings are read
// when the vehicle is built, that is when the chassis enters the physics world.
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

class Engine;
class Rigidbody;
class VehicleRig;

class CarController : public Behaviour {
 public:
  CarController();
  ~CarController() override;

  // Wheel connection points, in metres from the object's origin along its axes (+Z forward).
  glm::vec3 frontLeftWheel{-1.1f, 0.8f, 3.6f};
  glm::vec3 frontRightWheel{1.1f, 0.8f, 3.6f};
  glm::vec3 rearLeftWheel{-1.1f, 0.8f, -2.4f};
  glm::vec3 rearRightWheel{1.1f, 0.8f, -2.4f};
  float wheelRadius = 0.5f;           // m
  float suspensionRestLength = 0.4f;  // m
  float suspensionStiffness = 25.0f;  // per kg of chassis: sag = 9.81 / (4 * stiffness) m
  float tyreGrip = 1.5f;              // friction coefficient of the tyres
  float mass = 12000.0f;              // kg, given to the chassis Rigidbody at start-up
  float maxEngineForce = 18000.0f;    // N at full throttle, shared by the rear wheels
  float maxBrakeForce = 66000.0f;     // N at full brake, shared by all wheels
  float maxSteerAngle = 35.0f;        // degrees of the front wheels at full steer
  float maxSpeed = 70.0f;             // km/h forward; the engine stops pulling above it
  float maxReverseSpeed = 20.0f;      // km/h backward
  // Rolling resistance of the tyres (share of the weight) while the engine does not pull.
  float rollingResistance = 0.012f;
  // The share of the chassis Rigidbody's drag that acts while the car drives: a heavy vehicle's
  // own resistance is its tyres' rolling, not a body's damping.
  float dragShare = 0.06f;
  float hullFriction = 0.0f;  // friction of the chassis's colliders against what they touch
  // Steering assist: the share of the chassis's yaw rate taken away each fixed step (0: none).
  float steerHelperAngularVelStrength = 0.0f;
  bool engineRunning = true;

  float throttle = 0.0f;
  float brake = 0.0f;
  float steer = 0.0f;

  void StartEngine() { engineRunning = true; }
  void KillEngine() { engineRunning = false; }

  // Speed of the chassis along the road in km/h (0 while kinematic), and the same signed along
  // its forward axis.
  float speedKmh() const;
  float forwardSpeedKmh() const;

  // The first enabled car on an active object of the engine's scenes, or nullptr.
  static CarController* FindActive(Engine& engine);

  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

  static void Describe(TypeInfo<CarController>& t);

 private:
  Rigidbody& chassis() const;

  std::unique_ptr<VehicleRig> rig_;
};

}  // namespace engine
