// The bus on a flat road: acceleration, braking, top speed, engine, steering, trigger volumes
// on the way and the freeze at a stop.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../physics/TriggerProbe.h"
#include "BusScene.h"

namespace vehicle_test {
namespace {

using physics_test::TriggerProbe;
using Reports = std::vector<std::string>;

TEST(CarController, ReachesFiftyInAboutTenSecondsFromStandstill) {
  // Drag 0 is the body's default; 0.05 is what the game sets while the accelerator is held.
  for (const float drag : {0.0f, 0.05f}) {
    SCOPED_TRACE(drag);
    BusScene s;
    s.rb.drag = drag;
    s.Settle();
    EXPECT_NEAR(s.car.speedKmh(), 0.0f, 0.1f);
    const double seconds = s.AccelerateTo(50);
    EXPECT_GE(seconds, 8.0);
    EXPECT_LE(seconds, 12.0);
    // Straight ahead along +Z, on its wheels.
    EXPECT_NEAR(s.bus.transform().position().x, 0.0f, 0.2f);
    EXPECT_NEAR(s.bus.transform().position().y, 0.0f, 0.15f);
  }
}

TEST(CarController, StandsOnItsWheelsFarFromTheCentreOfALargeRoadBox) {
  // A whole road is often one box: 600 m from its centre the wheels must still find it.
  BusScene s;
  s.road.transform().localPosition = {0, -0.5f, 600};
  s.Settle();
  EXPECT_NEAR(s.bus.transform().position().y, 0.0f, 0.05f);
  EXPECT_LT(s.AccelerateTo(20), 4.0);
}

TEST(CarController, StopsWithinTwentyFiveMetresFromFiftyAndStaysStopped) {
  BusScene s;
  s.rb.drag = 0.05f;
  s.Settle();
  s.AccelerateTo(50);
  s.car.throttle = 0;
  s.car.brake = 1;
  const float from = s.bus.transform().position().z;
  s.world.RunUntil([&] { return s.car.forwardSpeedKmh() < 0.5f; }, 10);
  EXPECT_LE(s.bus.transform().position().z - from, 25.0f);
  s.world.RunFor(3.0);
  EXPECT_LE(s.bus.transform().position().z - from, 25.0f);
  EXPECT_LT(s.car.speedKmh(), 0.5f);
}

TEST(CarController, NeverPullsBeyondItsTopSpeed) {
  BusScene s;
  s.car.maxSpeed = 40;
  s.Settle();
  s.car.throttle = 1;
  float fastest = 0;
  for (int i = 0; i < 60 * 30; ++i) {
    s.world.Frames(1);
    fastest = std::max(fastest, s.car.speedKmh());
  }
  EXPECT_GT(fastest, 39.0f);
  EXPECT_LT(fastest, 41.0f);
}

TEST(CarController, AStoppedEngineDoesNotPull) {
  BusScene s;
  s.Settle();
  s.car.KillEngine();
  s.car.throttle = 1;
  s.world.RunFor(3.0);
  EXPECT_LT(s.car.speedKmh(), 0.5f);
  s.car.StartEngine();
  s.world.RunFor(3.0);
  EXPECT_GT(s.car.speedKmh(), 10.0f);
}

TEST(CarController, ReversesWithNegativeThrottleUpToItsReverseSpeed) {
  BusScene s;
  s.Settle();
  s.car.throttle = -1;
  s.world.RunFor(15.0);
  EXPECT_LT(s.bus.transform().position().z, -10.0f);
  EXPECT_NEAR(s.car.forwardSpeedKmh(), -s.car.maxReverseSpeed, 1.5f);
}

TEST(CarController, PositiveSteerTurnsRightAndTheAssistDampsTheTurn) {
  // Yaw rate after 2 s of full right lock at walking pace, without and with the assist.
  float yawRate[2];
  for (int assisted = 0; assisted < 2; ++assisted) {
    BusScene s;
    s.car.steerHelperAngularVelStrength = assisted ? 0.02f : 0.0f;
    s.Settle();
    s.AccelerateTo(15);
    s.car.throttle = 0.3f;
    s.car.steer = 1;
    const glm::vec3 before = s.bus.transform().forward();
    s.world.RunFor(2.0);
    const glm::vec3 after = s.bus.transform().forward();
    // Turned from `before` toward `after` about +Y: positive when clockwise seen from above.
    const float turned = std::atan2(glm::dot(glm::cross(before, after), glm::vec3(0, 1, 0)),
                                    glm::dot(before, after));
    yawRate[assisted] = glm::degrees(turned) / 2.0f;
    EXPECT_GT(s.bus.transform().position().x, 0.5f);  // +X is to the right of +Z
  }
  EXPECT_GT(yawRate[0], 5.0f);
  EXPECT_LT(yawRate[1], yawRate[0]);
}

TEST(CarController, DrivingThroughAVolumeEntersAndLeavesItOnce) {
  BusScene s;
  engine::Object& volume = s.world.Create("CheckPoint");
  volume.SetTag("CheckPoint");
  volume.transform().localPosition = {0, 1.5f, 40};
  auto& box = s.world.Add<engine::BoxCollider>(volume);
  box.isTrigger = true;
  box.size = {6, 3, 2};
  auto& atVolume = s.world.Add<TriggerProbe>(volume);
  auto& atBus = s.world.Add<TriggerProbe>(s.bus);    // the bus controller sits on the root
  auto& atHull = s.world.Add<TriggerProbe>(s.hull);  // the collider's own object
  std::string tagSeen;
  atBus.onEnter = [&](engine::Collider& other) { tagSeen = other.gameObject().tag(); };
  s.Settle();
  s.car.throttle = 1;
  s.world.RunUntil([&] { return s.bus.transform().position().z > 70; }, 60);
  EXPECT_EQ(atVolume.reports, (Reports{"enter:Body", "exit:Body"}));
  EXPECT_EQ(atBus.reports, (Reports{"enter:CheckPoint", "exit:CheckPoint"}));
  EXPECT_EQ(atHull.reports, (Reports{"enter:CheckPoint", "exit:CheckPoint"}));
  EXPECT_EQ(tagSeen, "CheckPoint");
}

TEST(CarController, SnappedToAStopAndFrozenTheBusStaysExactlyThere) {
  BusScene s;
  engine::Object& stop = s.world.Create("Pickup");
  stop.transform().localPosition = {0, 1.5f, 30};
  auto& box = s.world.Add<engine::BoxCollider>(stop);
  box.isTrigger = true;
  box.size = {6, 3, 2};
  engine::Object& marker = s.world.Create("Marker", &stop);
  marker.transform().localPosition = {1.5f, -1.5f, 6};
  marker.transform().SetLocalEulerAngles({0, 10, 0});
  auto& atBus = s.world.Add<TriggerProbe>(s.bus);
  // What a stop volume does to the bus: snap, freeze, stop the engine.
  atBus.onEnter = [&](engine::Collider&) {
    s.bus.transform().SetPosition(marker.transform().position());
    s.bus.transform().SetRotation(marker.transform().rotation());
    s.rb.isKinematic = true;
    s.car.KillEngine();
    stop.SetActive(false);
  };
  s.Settle();
  s.car.throttle = 1;  // the pedal stays down
  s.world.RunUntil([&] { return s.rb.isKinematic; }, 30);
  const glm::vec3 at = marker.transform().position();
  const glm::quat facing = marker.transform().rotation();
  s.world.RunFor(3.0);
  EXPECT_EQ(s.bus.transform().position(), at);
  EXPECT_EQ(s.bus.transform().rotation(), facing);
  EXPECT_EQ(s.car.speedKmh(), 0.0f);

  // Handed back: free body, engine on, it drives off from the marker.
  s.rb.isKinematic = false;
  s.car.StartEngine();
  s.world.RunFor(3.0);
  EXPECT_GT(s.car.speedKmh(), 10.0f);
  EXPECT_GT(glm::length(s.bus.transform().position() - at), 5.0f);
}

// The wheels stand on what is under them now, whatever changed there while the bus stood still:
// a deck (4 x 10 m, 0.2 m thick, under all four wheels) raised, moved in, enabled or taken away.
TEST(CarController, StandingStillItsWheelsFindWhatChangedUnderThem) {
  struct Case {
    const char* name;
    bool kinematic;  // the deck rides a kinematic body
    glm::vec3 at;    // where the deck's top is at first
    bool enabled;    // the deck's collider at first
    float standsAt;  // the bus's height before the change
    std::function<void(BusScene&, engine::Object&, engine::BoxCollider&)> change;
    float standsAfter;  // and after it
  };
  auto putUnder = [](BusScene&, engine::Object& deck, engine::BoxCollider&) {
    deck.transform().localPosition = {0, 0.2f, 0.6f};  // its top 0.3 m above the road's
  };
  const Case cases[] = {
      {"a kinematic deck raised a centimetre a frame",
       true,
       {0, -0.2f, 0},
       true,
       0,
       [](BusScene& s, engine::Object& deck, engine::BoxCollider&) {
         for (int i = 1; i <= 50; ++i) {
           deck.transform().localPosition = {0, -0.3f + 0.01f * i, 0.6f};
           s.world.Frames(1);
         }
       },
       0.3f},
      {"a static deck raised at once", false, {0, -0.2f, 0}, true, 0, putUnder, 0.3f},
      {"a kinematic deck brought from afar", true, {60, 0.3f, 0}, true, 0, putUnder, 0.3f},
      {"a static deck brought from afar", false, {60, 0.3f, 0}, true, 0, putUnder, 0.3f},
      {"a deck's collider enabled",
       false,
       {0, 0.3f, 0},
       false,
       0,
       [](BusScene&, engine::Object&, engine::BoxCollider& box) { box.SetEnabled(true); },
       0.3f},
      {"the deck it stands on taken away",
       false,
       {0, 0.3f, 0},
       true,
       0.3f,
       [](BusScene&, engine::Object&, engine::BoxCollider& box) { box.SetEnabled(false); },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BusScene s;
    engine::Object& deck = s.world.Create("Deck");
    deck.transform().localPosition = c.at + glm::vec3(0, -0.1f, 0.6f);
    auto& box = s.world.Add<engine::BoxCollider>(deck);
    box.size = {4, 0.2f, 10};
    box.SetEnabled(c.enabled);
    if (c.kinematic) s.world.Add<engine::Rigidbody>(deck).isKinematic = true;
    s.Settle();
    s.world.RunFor(1.0);
    ASSERT_NEAR(s.bus.transform().position().y, c.standsAt, 0.05f);
    c.change(s, deck, box);
    s.world.RunFor(1.5);
    EXPECT_NEAR(s.bus.transform().position().y, c.standsAfter, 0.05f);
    EXPECT_NEAR(s.bus.transform().position().z, 0.0f, 0.1f);
  }
}

TEST(CarController, WithoutARigidbodyItSaysWhatIsMissing) {
  testing_support::World world;
  engine::Object& bus = world.Create("Bus");
  world.Add<engine::CarController>(bus);
  world.Frames(1);
  EXPECT_TRUE(world.log().Contains(
      "error: CarController.Start on '/Bus': CarController on '/Bus' needs a Rigidbody on the "
      "same object"));
}

}  // namespace
}  // namespace vehicle_test
