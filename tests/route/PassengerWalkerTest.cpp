// Passenger walkers: the walk and the arrival, the boarding hand-back 5 s after a passenger
// sits, and the level completed one frame after the first alighting passenger arrives.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "gameplay/GameManagr_ForBus.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/music/MusicPlayer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Dashboard.h"
#include "platform/vehicle/OnScreenInput.h"
#include "route/Bus_ContollerScript.h"
#include "route/PassengerDrop.h"
#include "route/PassengerPick.h"
#include "support/PassengerStops.h"
#include "support/RouteScene.h"

namespace {

using engine::Object;
using engine::Time;
using testing_support::PassengerStops;
using testing_support::RouteScene;
using testing_support::World;

// Walk loops, so a walk longer than its one-second clip keeps the state name "Walk"; the tests
// poll these names to tell walking from seated.
constexpr const char* kFigureStates =
    R"([{"name": "Walk", "duration": 1, "loop": true}, {"name": "Sit", "duration": 1}])";

// The string in what is both the printed parameter and the test's name suffix, so googletest needs
// it unique and made of letters, digits or underscores.
struct WalkCase {
  const char* what;
  std::vector<glm::vec3> points;  // from the origin
  float speed;
  double arrivesAt;  // game seconds after the walk starts; < 0: never
};
// googletest finds this overload by argument-dependent lookup and prints the case name on a
// failure instead of the raw bytes of the struct.
void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.what;
}

class Walk : public testing::TestWithParam<WalkCase> {};

// The figure starts at the origin and the seat lies away from every waypoint and is turned 90
// degrees, so matching its position and rotation shows that the walker was placed there on arrival
// and did not merely stop where its walk ended.
TEST_P(Walk, ArrivesWithinReachOfTheLastWaypointAndTakesTheFinalPose) {
  const WalkCase& c = GetParam();
  World w;
  Object& figure = w.Create("Figure");
  auto& pose = w.Add<engine::Animator>(figure);
  pose.states = kFigureStates;
  auto& walker = w.Add<PassengerPick>(figure);
  walker.speed = c.speed;
  for (const glm::vec3& p : c.points) {
    Object& waypoint = w.Create("Waypoint");
    waypoint.transform().localPosition = p;
    walker.points.push_back(&waypoint);
  }
  Object& seat = w.Create("Seat");
  seat.transform().localPosition = {3, 1, 7};
  seat.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  walker.Passenger_Point = &seat;

  w.Frames(1);  // starts walking
  EXPECT_EQ(pose.GetCurrentState(), "Walk");
  const double started = Time::time;
  const bool arrived = w.RunUntil([&] { return pose.GetCurrentState() == "Sit"; }, 10);
  // A negative time marks a case that must still be walking after the 10 s limit, without having
  // left the origin.
  if (c.arrivesAt < 0) {
    EXPECT_FALSE(arrived);
    EXPECT_EQ(figure.transform().position(), glm::vec3(0));
    return;
  }
  ASSERT_TRUE(arrived);
  // Arrival can only be seen at a frame boundary, so the measured time may be off by one step.
  EXPECT_NEAR(Time::time - started, c.arrivesAt, w.step());
  EXPECT_EQ(figure.transform().position(), seat.transform().position());
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_GT(std::abs(glm::dot(figure.transform().rotation(), seat.transform().rotation())),
            1 - 1e-6f);
  // One more second shows that the walker no longer moves the figure once it has taken the seat.
  w.RunFor(1);
  EXPECT_EQ(figure.transform().position(), seat.transform().position());
}

// Arrival means coming within 0.2 of the last waypoint, whichever waypoint is being walked to. A
// straight 5 m walk at 5 m/s therefore ends after 4.8 / 5 = 0.96 s. In the second case the path
// passes 0.1 to the side of the last point, so the reach begins sqrt(0.04 - 0.01) = 0.173 before z
// = 5, after about 0.965 s.
INSTANTIATE_TEST_SUITE_P(
    Passenger, Walk,
    testing::Values(WalkCase{"OneWaypoint", {{0, 0, 5}}, 5, (5 - 0.2) / 5},
                    // Walking to (0, 0, 10) it passes 0.1 from the last waypoint and stops there.
                    WalkCase{"PassingNearTheEndArrivesEarly",
                             {{0, 0, 10}, {10, 0, 10}, {0.1f, 0, 5}},
                             5,
                             (5 - 0.173) / 5},
                    WalkCase{"SpeedZeroNeverArrives", {{0, 0, 5}}, 0, -1}),
    [](const testing::TestParamInfo<WalkCase>& i) { return std::string(i.param.what); });

// Mode 2 level 3 on the route scene: a "Pickup" stop at z = 30 and a "Drop" stop at z = 90.
// Group 7 holds four passengers who sit 1, 2, 3 and 4 s after they start walking and, at the
// drop, arrive one after the other.
struct StopScene {
  static constexpr glm::vec3 kPickup{0, 0, 30};
  static constexpr glm::vec3 kDrop{0, 0, 90};

  StopScene() : scene(w, 2, 3), stops(scene, 0) {
    // The alighting test expects completing level 3 to raise this value to 4.
    w.store().SetInt("levels1", 3);
    for (int i = 0; i < 4; ++i) {
      // The 0.2 is the arrival reach, which is not walked. Figure 0 starts 2.2 m from its waypoint
      // and covers 2 m in 1 s; figure 3 starts 8.2 m away and covers 8 m in 4 s. The same spacing
      // staggers the arrivals at the drop.
      const float reach = 0.2f + 2.0f * static_cast<float>(i + 1);  // at 2 m/s
      stops.AddFigure(*stops.groups[7], kPickup + glm::vec3(2 + reach, 0, 0),
                      {kPickup + glm::vec3(2, 0, 0)}, stops.AddSeat({0.5f, 1.0f, -1.0f * i}),
                      {kDrop + glm::vec3(-4, 0, 0), kDrop + glm::vec3(-4 - reach, 0, 0)},
                      kDrop + glm::vec3(-10, 0, static_cast<float>(i)));
    }
    pickup = &scene.AddStop("Pickup", kPickup, kPickup, 0);
    drop = &scene.AddStop("Drop", kDrop, kDrop, 0);
    scene.WatchCommon();
    // The probes capture this, so a StopScene must stay where it was built and not be copied or
    // moved.
    for (int i = 0; i < 4; ++i)
      scene.timeline.Watch("figure " + std::to_string(i),
                           [this, i] { return stops.pose(7, i).GetCurrentState(); });
    scene.Start();
  }

  // Stops at "Pickup", presses the door when its button shows; returns the game time at which
  // the first passenger sits.
  double Board() {
    // The bus must have stopped and the door button must show before the door is opened; figure 0
    // then needs about 1 s, well inside the 5 s limit. The time comes from the timeline, searched
    // from the door opening onward.
    scene.DriveInto(*pickup);
    EXPECT_TRUE(scene.RunUntil([&] { return scene.level->DoorButton->activeSelf(); }, 2));
    scene.level->DoorOpen();
    const double after = Time::time;
    EXPECT_TRUE(scene.RunUntil([&] { return stops.pose(7, 0).GetCurrentState() == "Sit"; }, 5));
    return scene.timeline.FirstTime("figure 0=Sit", after);
  }
  bool Frozen() const { return scene.body->isKinematic; }

  // Members are initialised in declaration order: scene is built from w and stops from scene, so
  // these three must keep this order.
  World w;
  RouteScene scene;
  PassengerStops stops;
  Object* pickup = nullptr;
  Object* drop = nullptr;
};

// The sits come 0, 1, 2 and 3 s after the first, so the hand-backs are due 5, 6, 7 and 8 s after
// it. Each pass waits for one, checks the whole driving state, then takes it away so that the next
// hand-back has to restore it.
TEST(Boarding, FourPassengersSitting1sApartHandDrivingBack5sAfterEachSits) {
  StopScene s;
  const double firstSat = s.Board();

  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(s.scene.RunUntil([&] { return !s.Frozen(); }, 6));
    EXPECT_NEAR(Time::time - firstSat, 5 + i, s.w.step() + 1e-6);
    GameManagr_ForBus& game = *s.scene.level;
    Bus_ContollerScript& bus = *s.scene.controller;
    EXPECT_TRUE(game.ControlBtns->activeSelf());
    EXPECT_TRUE(s.scene.input->enabled());
    EXPECT_TRUE(s.scene.dashboard->enabled());
    EXPECT_FALSE(bus.PassengerCam->activeSelf());
    EXPECT_TRUE(s.scene.drivingCamera->enabled());
    EXPECT_TRUE(s.scene.car->engineRunning);
    EXPECT_FLOAT_EQ(s.scene.music->volume, 0.2f);
    EXPECT_FALSE(s.stops.boardingCamera->enabled());
    EXPECT_EQ(s.stops.groups[7]->parent(), s.scene.bus) << "the seated ride with the bus";
    // Undo it all; the next passenger's hand-back applies it again.
    s.scene.body->isKinematic = true;
    game.ControlBtns->SetActive(false);
    s.scene.input->SetEnabled(false);
    s.scene.drivingCamera->SetEnabled(false);
    s.scene.car->KillEngine();
    bus.PassengerCam->SetActive(true);
  }
  // Four passengers give four hand-backs, so the state undone in the last pass must stay undone.
  EXPECT_FALSE(s.scene.RunUntil([&] { return !s.Frozen(); }, 3));
  for (int i = 1; i < 4; ++i)
    EXPECT_NEAR(s.scene.timeline.FirstTime("figure " + std::to_string(i) + "=Sit") - firstSat, i,
                s.w.step() + 1e-6);
  EXPECT_EQ(s.w.log().Count("error: "), 0);
}

TEST(Boarding, WalkersThatCannotWalkNeverHandDrivingBack) {
  StopScene s;
  for (int i = 0; i < 4; ++i) s.stops.pick(7, i).speed = 0;
  s.scene.DriveInto(*s.pickup);
  // The door button shows 1 s after the stop, so 1.1 s is just past it.
  s.scene.RunFor(1.1);
  s.scene.level->DoorOpen();
  // Walking figures would all have handed driving back within about 9 s: 4 s for the longest walk
  // plus 5 s.
  s.scene.RunFor(20);
  EXPECT_TRUE(s.Frozen());
  EXPECT_FALSE(s.scene.level->ControlBtns->activeSelf());
}

TEST(Alighting, TheFirstArrivalCompletesTheLevelOneFrameLaterAndPaysOnce) {
  StopScene s;
  s.Board();
  ASSERT_TRUE(s.scene.RunUntil([&] { return !s.Frozen(); }, 6));
  // The remaining hand-backs fall 1, 2 and 3 s after the first. A late one would release the bus
  // again while it stands at the drop.
  s.scene.RunFor(4);  // every hand-back done
  s.scene.DriveInto(*s.drop);
  s.scene.level->DoorOpen();
  ASSERT_TRUE(s.scene.RunUntil([&] { return s.stops.pose(7, 0).GetCurrentState() == "Idle"; }, 5));
  const double arrived = Time::time;
  EXPECT_TRUE(s.scene.controller->FinishParticles->activeSelf());
  EXPECT_TRUE(s.scene.level->Music->gameObject().activeSelf());  // mode 2
  s.scene.RunFor(5);  // the other three arrive later; the level has already ended

  // The timeline is searched from the arrival on, since the same probes also changed during
  // boarding. The level completes one step after the arrival, and its panel shows one step after
  // that.
  const double step = s.w.step();
  auto& timeline = s.scene.timeline;
  EXPECT_NEAR(timeline.FirstTime("controls enabled=0", arrived), arrived + step, 1e-6)
      << "LevelComplete one frame after the arrival";
  EXPECT_NEAR(timeline.FirstTime("driving camera=1", arrived), arrived + step, 1e-6);
  EXPECT_NEAR(timeline.FirstTime("complete panel=1", arrived), arrived + 2 * step, 1e-6);
  // FirstTime gives -1 for an event that never happened, so this also proves that the other three
  // did arrive, after the level had ended.
  for (int i = 1; i < 4; ++i)
    EXPECT_GT(timeline.FirstTime("figure " + std::to_string(i) + "=Idle"), arrived) << i;
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(s.stops.drop(7, i).enabled()) << i;
  EXPECT_EQ(s.w.log().Count("Mode 2"), 1) << "the level ends once: the unlock rule runs once";
  // All four have arrived by now, so a payment for each arrival would show here as a larger sum.
  EXPECT_EQ(s.w.store().GetInt("coins"), 1500);
  EXPECT_EQ(s.w.store().GetInt("levels1"), 4);
  EXPECT_EQ(s.w.log().Count("error: "), 0);
}

}  // namespace
