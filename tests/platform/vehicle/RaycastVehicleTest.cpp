// RaycastVehicle against Bullet's own btRaycastVehicle: twin worlds, one vehicle of each kind on
// the same ground with the same controls, must move their chassis bit for bit alike at every
// step, through every path of the vehicle's step (wheels on the ground and in the air, engine,
// brake, free rolling, sliding, steering, a slope).
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "platform/vehicle/RaycastVehicle.h"

namespace {

constexpr btScalar kDt = 1.0f / 60.0f;

// This step's controls: engine force on each rear wheel, brake impulse on each wheel, front
// wheels' steering.
struct Controls {
  btScalar engine = 0, brake = 0, steer = 0;
};

struct Case {
  std::string name;
  btScalar slope;   // radians the ground is tilted about the x axis
  btScalar height;  // m of the chassis's origin above the ground at the start
  bool edge;        // the ground ends 30 m ahead and a lower one goes on
  int steps;
  std::function<Controls(int)> controls;
  bool flies = false;   // some wheel leaves the ground on the way
  bool slides = false;  // some wheel's grip gives way on the way
};

// A world with ground boxes and a bus-like chassis on four wheels, of vehicle type V.
template <class V>
struct Twin {
  explicit Twin(const Case& c) : world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, -9.81f, 0));
    const btQuaternion tilt(btVector3(1, 0, 0), c.slope);
    AddGround(btVector3(50, 0.5f, c.edge ? 20 : 400), btTransform(tilt, btVector3(0, -0.5f, 0)));
    if (c.edge) AddGround(btVector3(50, 0.5f, 200), btTransform(tilt, btVector3(0, -2.5f, 220)));

    hull.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.9f, 0.6f)), &box);
    const btScalar mass = 12000;
    btVector3 inertia;
    hull.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &hull, inertia);
    info.m_startWorldTransform = btTransform(tilt, btVector3(0, c.height, 0));
    chassis = std::make_unique<btRigidBody>(info);
    chassis->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(chassis.get());

    btRaycastVehicle::btVehicleTuning tuning;
    vehicle = std::make_unique<V>(tuning, chassis.get(), &raycaster);
    vehicle->setCoordinateSystem(0, 1, 2);
    const btVector3 at[4] = {
        {-1.1f, 0.8f, 3.6f}, {1.1f, 0.8f, 3.6f}, {-1.1f, 0.8f, -2.4f}, {1.1f, 0.8f, -2.4f}};
    for (int i = 0; i < 4; ++i) {
      btWheelInfo& w = vehicle->addWheel(at[i], btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.4f,
                                         0.5f, tuning, i < 2);
      w.m_suspensionStiffness = 25;
      w.m_wheelsDampingCompression = 3;
      w.m_wheelsDampingRelaxation = 5;
      w.m_frictionSlip = 1.5f;
      w.m_rollInfluence = 0.1f;
      w.m_maxSuspensionForce = 1e7f;
      w.m_maxSuspensionTravelCm = 40;
    }
    world.addAction(vehicle.get());
  }
  ~Twin() {
    world.removeAction(vehicle.get());
    world.removeRigidBody(chassis.get());
    for (auto& g : ground) world.removeRigidBody(g.get());
  }

  void AddGround(const btVector3& half, const btTransform& pose) {
    auto& shape = shapes.emplace_back(std::make_unique<btBoxShape>(half));
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
    info.m_startWorldTransform = pose;
    ground.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(ground.back().get());
  }

  void Step(const Controls& c) {
    for (int i : {2, 3}) vehicle->applyEngineForce(c.engine, i);
    for (int i = 0; i < 4; ++i) vehicle->setBrake(c.brake, i);
    for (int i : {0, 1}) vehicle->setSteeringValue(c.steer, i);
    world.stepSimulation(kDt, 0);
  }

  // The chassis's pose and velocities and each wheel's suspension, as raw floats.
  std::vector<btScalar> State() const {
    std::vector<btScalar> s;
    const btTransform& t = chassis->getWorldTransform();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) s.push_back(t.getBasis()[r][c]);
    for (const btVector3& v :
         {t.getOrigin(), chassis->getLinearVelocity(), chassis->getAngularVelocity()})
      for (int i = 0; i < 3; ++i) s.push_back(v[i]);
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
      const btWheelInfo& w = vehicle->getWheelInfo(i);
      s.push_back(w.m_raycastInfo.m_suspensionLength);
      s.push_back(w.m_wheelsSuspensionForce);
      s.push_back(w.m_skidInfo);
      s.push_back(w.m_rotation);
      s.push_back(w.m_raycastInfo.m_isInContact ? 1.0f : 0.0f);
    }
    return s;
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  btDefaultVehicleRaycaster raycaster{&world};
  btBoxShape box{btVector3(1.25f, 1.4f, 6.0f)};
  btCompoundShape hull{false, 1};
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> ground;
  std::unique_ptr<btRigidBody> chassis;
  std::unique_ptr<btRaycastVehicle> vehicle;
};

TEST(RaycastVehicle, MovesItsChassisBitForBitAsBulletsOwnVehicle) {
  const Case cases[] = {
      {"settles, pulls away, brakes to a stop", 0, 0.2f, false, 900,
       [](int i) {
         if (i < 120) return Controls{0, 0, 0};
         if (i < 500) return Controls{9000, 0, 0};
         return Controls{0, 1000, 0};
       }},
      {"rolls free without brake or engine", 0, 0.2f, false, 600,
       [](int i) {
         return i < 200 ? Controls{9000, 0, 0} : Controls{0, 0, 0};
       }},
      {"turns left and right while driving", 0, 0.2f, false, 900,
       [](int i) {
         const btScalar steer = i < 300 ? 0.3f : i < 600 ? -0.5f : 0.05f;
         return Controls{6000, 20, i < 100 ? 0 : steer};
       }},
      {"drops from the air onto its wheels", 0, 3.0f, false, 300,
       [](int) {
         return Controls{0, 20, 0};
       },
       true},
      {"spins its wheels and slides under a huge force", 0, 0.2f, false, 400,
       [](int i) {
         return Controls{i < 250 ? 4e5f : 0, 0, i > 100 ? 0.6f : 0};
       },
       false, true},
      {"climbs and rolls back on a slope", 0.12f, 0.6f, false, 700,
       [](int i) {
         return Controls{i < 300 ? 16000.0f : 0.0f, i < 300 ? 0.0f : 5.0f, 0.1f};
       }},
      {"drives off an edge, hangs and lands lower down", 0, 0.2f, true, 900,
       [](int) {
         return Controls{9000, 10, 0.02f};
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Twin<btRaycastVehicle> bullet(c);
    Twin<engine::RaycastVehicle> ours(c);
    bool flew = false, slid = false;
    for (int i = 0; i < c.steps; ++i) {
      bullet.Step(c.controls(i));
      ours.Step(c.controls(i));
      const std::vector<btScalar> a = bullet.State(), b = ours.State();
      ASSERT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(btScalar)))
          << "step " << i << ": chassis at " << a[10] << " (Bullet) and " << b[10];
      for (int w = 0; w < 4; ++w) {
        const btWheelInfo& wheel = bullet.vehicle->getWheelInfo(w);
        flew |= !wheel.m_raycastInfo.m_isInContact;
        slid |= wheel.m_skidInfo < 1;
      }
    }
    // The cases reach the paths they are named for.
    EXPECT_TRUE(flew || !c.flies);
    EXPECT_TRUE(slid || !c.slides);
  }
}

}  // namespace
