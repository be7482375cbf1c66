// The game's bus (the content's bus prefab) on a flat road, measured through the frame loop:
// its acceleration and braking, how it rolls on with the pedal let go, keeps its speed through a
// walking-pace turn and glances off a wall it grazes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "support/Fixtures.h"

namespace vehicle_test {
namespace {

// The drag the cockpit leaves on the bus: the accelerator held, an arrow let go, the
// accelerator let go.
constexpr float kGasHeldDrag = 0.05f;
constexpr float kCoastingDrag = 0.35f;
constexpr float kSteerAssist = 0.02f;  // what the engine button sets

// A flat road, a long wall beside it (10 m to the right of the bus's line) and the bus.
const char* const kScene = R"({"scene": "Handling", "objects": [
  {"name": "Road", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [2000, 1, 2000]}}]},
  {"name": "Wall", "transform": {"position": [10.5, 3, 100]},
   "components": [{"type": "BoxCollider", "fields": {"size": [1, 6, 300]}}]},
  {"prefab": "prefabs/bus.json", "name": "Bus"}
]})";

struct RealBus {
  RealBus() {
    world.UseContent(BUSGAME_SOURCE_DIR "/content");
    testing_support::LoadSceneText(world, kScene);
    bus = world.engine().FindPath("/Bus");
    car = bus->GetComponent<engine::CarController>();
    rb = bus->GetComponent<engine::Rigidbody>();
    car->steerHelperAngularVelStrength = kSteerAssist;
    rb->drag = kGasHeldDrag;
    world.RunFor(1.0);  // settles on its suspension
  }
  double AccelerateTo(float kmh) {
    car->throttle = 1;
    const double start = engine::Time::time;
    world.RunUntil([&] { return car->speedKmh() >= kmh; }, 60);
    return engine::Time::time - start;
  }
  glm::vec3 position() const { return bus->transform().position(); }

  testing_support::World world;
  engine::Object* bus = nullptr;
  engine::CarController* car = nullptr;
  engine::Rigidbody* rb = nullptr;
};

TEST(BusHandling, ReachesFiftyInAboutTenSecondsAndStopsFromFiftyWithinTwentyFiveMetres) {
  RealBus s;
  const double seconds = s.AccelerateTo(50);
  EXPECT_GE(seconds, 8.5);
  EXPECT_LE(seconds, 11.5);
  s.car->throttle = 0;
  s.car->brake = 1;
  s.rb->drag = kCoastingDrag;
  const float from = s.position().z;
  s.world.RunUntil([&] { return s.car->forwardSpeedKmh() < 0.5f; }, 10);
  EXPECT_LE(s.position().z - from, 25.0f);
  EXPECT_GE(s.position().z - from, 12.0f);  // a bus, not a wall: it needs some road
}

TEST(BusHandling, WithThePedalLetGoItRollsOnLosingAtMostTwoKmhPerSecond) {
  // Whichever drag the cockpit left: the accelerator let go, or an arrow let go after it.
  for (const float drag : {kCoastingDrag, kGasHeldDrag}) {
    for (const float from : {50.0f, 20.0f}) {
      SCOPED_TRACE(testing::Message() << "drag " << drag << ", from " << from << " km/h");
      RealBus s;
      s.AccelerateTo(from);
      s.car->throttle = 0;
      s.rb->drag = drag;
      const float start = s.car->speedKmh();
      float previous = start;
      for (int second = 0; second < 5; ++second) {
        s.world.RunFor(1.0);
        const float now = s.car->speedKmh();
        EXPECT_LE(previous - now, 2.0f) << "second " << second;
        previous = now;
      }
      EXPECT_LT(previous, start - 1.0f);  // it does slow down by itself
      EXPECT_NEAR(s.position().x, 0.0f, 0.5f);
    }
  }
}

TEST(BusHandling, KeepsItsSpeedThroughAWalkingPaceTurnUnderThrottle) {
  for (const float steer : {1.0f, -1.0f}) {
    SCOPED_TRACE(steer);
    RealBus s;
    s.world.engine().FindPath("/Wall")->SetActive(false);  // room to turn either way
    s.AccelerateTo(6);
    const float entry = s.car->speedKmh();
    s.car->steer = steer;
    const glm::vec3 start = s.bus->transform().forward();
    float slowest = entry;
    // Round through a quarter turn with the accelerator held.
    ASSERT_TRUE(s.world.RunUntil(
        [&] {
          slowest = std::min(slowest, s.car->speedKmh());
          return glm::dot(s.bus->transform().forward(), start) < 0.0f;
        },
        30));
    EXPECT_GE(slowest, entry - 0.5f);
  }
}

TEST(BusHandling, GrazingAWallItGlancesOffAndKeepsGoing) {
  RealBus s;
  s.AccelerateTo(30);
  s.car->throttle = 0.4f;  // about what holds 30 km/h
  s.car->steer = 0.25f;    // drifts right, into the wall
  ASSERT_TRUE(s.world.RunUntil([&] { return s.position().x > 8.0f; }, 10));
  const float atContact = s.car->speedKmh();
  s.car->steer = 0;
  s.world.RunFor(3.0);
  EXPECT_GE(s.car->speedKmh(), 0.8f * atContact);
  EXPECT_LT(s.position().x, 9.3f);  // never through the wall (its face is at x = 10)
  EXPECT_GT(s.position().z, 60.0f);
}

}  // namespace
}  // namespace vehicle_test
