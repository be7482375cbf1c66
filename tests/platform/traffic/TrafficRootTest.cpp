#include "platform/traffic/TrafficRoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "support/Fixtures.h"
#include "support/World.h"

namespace engine {
namespace {

// A square lane with corners 10 m apart and cars driving at 10 m/s (0.2 m per fixed step).
class TrafficRootTest : public ::testing::Test {
 protected:
  TrafficRootTest() : world(0.02) {
    root.SetActive(false);
    Object& lane = world.Create("Lane", &root);
    const glm::vec3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    for (const glm::vec3& c : corners) world.Create("WP", &lane).transform().localPosition = c;
    traffic.lanes.push_back(&lane);
    traffic.speed = 10.0f;
  }
  Object& Car(const char* name) {
    Object& car = world.Create(name, &root);
    traffic.cars.push_back(&car);
    return car;
  }
  void ExpectAt(const Object& car, glm::vec3 p) {
    const glm::vec3 at = car.transform().position();
    EXPECT_NEAR(at.x, p.x, 1e-3);
    EXPECT_NEAR(at.z, p.z, 1e-3);
  }
  testing_support::World world;  // one fixed step per frame
  Object& root = world.Create("TrafficAll_Components");
  TrafficRoot& traffic = root.AddComponent<TrafficRoot>();
};

TEST_F(TrafficRootTest, CarsDriveRoundTheLoopAndStartSpreadOut) {
  Object& a = Car("CarA");
  Object& b = Car("CarB");
  root.SetActive(true);
  world.Frames(1);  // start-up places them, then one step
  ExpectAt(a, {0.2f, 0, 0});
  ExpectAt(b, {9.8f, 0, 10});  // started at the third corner
  world.Frames(49);            // 1 s: the next corner
  ExpectAt(a, {10, 0, 0});
  world.Frames(150);  // 3 s more: round the loop back to the start
  ExpectAt(a, {0, 0, 0});
  ExpectAt(b, {10, 0, 10});
  world.Frames(5);
  ExpectAt(a, {1, 0, 0});
  // Heading for the next corner (+X).
  EXPECT_NEAR(a.transform().forward().x, 1.0f, 1e-4);
}

TEST_F(TrafficRootTest, NothingMovesWhileTheRootIsInactive) {
  Object& a = Car("CarA");
  root.SetActive(true);
  world.Frames(10);
  ExpectAt(a, {2, 0, 0});
  root.SetActive(false);
  world.Frames(50);
  ExpectAt(a, {2, 0, 0});
}

// A car that game code sets down in another's way between two steps (the other way round the
// loop, 5 m ahead of it) is seen where it stands now: the one behind stops at that very step.
TEST_F(TrafficRootTest, ACarSetDownBetweenStepsIsSeenWhereItIsNow) {
  Object& a = Car("CarA");
  Object& b = Car("CarB");
  root.SetActive(true);
  world.Frames(10);
  ASSERT_EQ(traffic.SpeedOf(a), traffic.speed);
  b.transform().SetPosition(a.transform().position() + glm::vec3(5, 0, 0));
  world.Frames(1);
  EXPECT_EQ(traffic.SpeedOf(a), 0.0f);
  ExpectAt(a, {2, 0, 0});
}

// A car that game code sets aside (as a push does) or turns between two steps faces its waypoint
// from where it stands again at the very next step, and keeps facing it as it drives on.
TEST_F(TrafficRootTest, ACarMovedOrTurnedBetweenStepsFacesItsWaypointAgainAtTheNextStep) {
  Object& a = Car("CarA");
  root.SetActive(true);
  world.Frames(10);  // on its way to the corner at (10, 0, 0)
  const auto facesTheCorner = [&](const char* when) {
    const glm::vec3 want = glm::normalize(glm::vec3(10, 0, 0) - a.transform().position());
    const glm::vec3 f = a.transform().forward();
    EXPECT_NEAR(f.x, want.x, 1e-5f) << when;
    EXPECT_NEAR(f.y, want.y, 1e-5f) << when;
    EXPECT_NEAR(f.z, want.z, 1e-5f) << when;
  };
  a.transform().SetPosition(a.transform().position() + glm::vec3(0, 0, 1.5f));
  world.Frames(1);
  facesTheCorner("set aside");
  world.Frames(5);
  facesTheCorner("driving on");
  a.transform().SetRotation(glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0)));
  world.Frames(1);
  facesTheCorner("turned by hand");
}

TEST_F(TrafficRootTest, MissingCarsAndShortLanesAreSkipped) {
  Object& a = Car("CarA");
  traffic.cars.push_back(Ref<Object>());
  Object& stub = world.Create("Stub", &root);
  world.Create("OnlyWP", &stub);
  traffic.lanes.push_back(&stub);  // car 1 (missing) would take it anyway
  root.SetActive(true);
  world.Frames(5);
  ExpectAt(a, {1, 0, 0});
  EXPECT_FALSE(world.log().Contains("error: "));
}

// The kept footprints of the driving cars are, bit for bit, what FootprintOf says of each car
// now, whatever moved them since the last step: the traffic itself, game code setting a car
// down or turning it after the step, the root they stand under moved or turned, a car destroyed.
TEST_F(TrafficRootTest, TheCarsFootprintsAreTheirFootprintsNow) {
  Object& a = Car("CarA");
  Object& b = Car("CarB");
  b.AddComponent<BoxCollider>().size = {2, 1.5f, 5};
  root.SetActive(true);
  std::vector<TrafficRoot::Footprint> prints;
  const auto expectNow = [&](const char* when) {
    SCOPED_TRACE(when);
    traffic.DrivingPrints(prints);
    const std::vector<Object*> cars = traffic.drivingCars();
    ASSERT_EQ(prints.size(), cars.size());
    for (std::size_t i = 0; i < cars.size(); ++i) {
      const TrafficRoot::Footprint now = TrafficRoot::FootprintOf(*cars[i]);
      EXPECT_EQ(prints[i].centre, now.centre) << i;
      EXPECT_EQ(prints[i].forward, now.forward) << i;
      EXPECT_EQ(prints[i].right, now.right) << i;
      EXPECT_EQ(prints[i].halfLength, now.halfLength) << i;
      EXPECT_EQ(prints[i].halfWidth, now.halfWidth) << i;
    }
  };
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"driven on", [] {}},
      {"set down by game code",
       [&] { a.transform().SetPosition(a.transform().position() + glm::vec3(0, 0, 1.5f)); }},
      {"turned by game code",
       [&] { b.transform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0))); }},
      {"the root moved", [&] { root.transform().localPosition = glm::vec3(3, 0, -2); }},
      {"the root turned",
       [&] { root.transform().localRotation = glm::angleAxis(1.0f, glm::vec3(0, 1, 0)); }},
      {"a car destroyed", [&] { Destroy(a); }},
  };
  for (const auto& [name, change] : changes) {
    world.Frames(3);
    expectNow(name);
    change();
    expectNow(name);
  }
}

// A car faces the waypoint it drives to as Transform::LookAt turns an object toward it (its +X
// level), whichever way the lane runs: along and against each axis, on the diagonals, a hair off
// and exactly backward (-Z), up and down slopes, and under a root that is turned and moved. The
// car drives from A to B and back; each step it is compared with a twin set down where it
// stands and turned by LookAt toward the waypoint it heads for (within the few millionths that
// keeping its turn along a leg leaves, where a turned root's rounding puts it off the line).
TEST(TrafficHeading, ACarFacesItsWaypointAsLookAtWouldWhicheverWayTheLaneRuns) {
  struct Case {
    glm::vec3 way;  // from A to B
    float rootYaw;  // degrees
  };
  const Case cases[] = {
      {{0, 0, 1}, 0},         {{0, 0, -1}, 0},      {{1, 0, 0}, 0},        {{-1, 0, 0}, 0},
      {{1, 0, 1}, 0},         {{-1, 0, -1}, 0},     {{1, 0, -1}, 0},       {{-1, 0, 1}, 0},
      {{1e-3f, 0, -1}, 0},    {{-1e-3f, 0, -1}, 0}, {{2, 1, 3}, 0},        {{0, -0.5f, -1}, 0},
      {{-3, 0.2f, -0.1f}, 0}, {{0, 0, -1}, 30},     {{1, 0.3f, -2}, -135},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "way " << c.way.x << " " << c.way.y << " " << c.way.z
                                    << ", root turned " << c.rootYaw);
    testing_support::World world(0.02);
    Object& root = world.Create("Traffic");
    root.SetActive(false);
    root.transform().localPosition = glm::vec3(3, 0.5f, -2);
    root.transform().localRotation = glm::angleAxis(glm::radians(c.rootYaw), glm::vec3(0, 1, 0));
    auto& traffic = root.AddComponent<TrafficRoot>();
    Object& lane = world.Create("Lane", &root);
    Object& a = world.Create("A", &lane);
    Object& b = world.Create("B", &lane);
    a.transform().localPosition = glm::vec3(5, 1, -3);
    b.transform().localPosition = a.transform().localPosition.get() + 4.0f * c.way;
    traffic.lanes.push_back(&lane);
    Object& car = world.Create("Car", &root);
    traffic.cars.push_back(&car);
    Object& twin = world.Create("Twin");
    root.SetActive(true);

    const glm::vec3 pa = a.transform().position(), pb = b.transform().position();
    glm::vec3 was = pa;
    int compared = 0;
    for (int step = 0; step < 2 * 4 * 5 * 6; ++step) {  // there and back, more than once
      world.Frames(1);
      const glm::vec3 at = car.transform().position();
      const bool nearEnd = glm::distance(at, pa) < 0.5f || glm::distance(at, pb) < 0.5f;
      const glm::vec3 heading = glm::dot(at - was, pb - pa) > 0 ? pb : pa;
      was = at;
      if (nearEnd) continue;  // it may have turned at the end within the step
      twin.transform().SetPosition(at);
      twin.transform().LookAt(heading);
      for (const auto& [mine, its] :
           {std::pair{car.transform().forward(), twin.transform().forward()},
            std::pair{car.transform().up(), twin.transform().up()}}) {
        EXPECT_NEAR(mine.x, its.x, 5e-5f) << "step " << step;
        EXPECT_NEAR(mine.y, its.y, 5e-5f) << "step " << step;
        EXPECT_NEAR(mine.z, its.z, 5e-5f) << "step " << step;
      }
      ++compared;
    }
    EXPECT_GT(compared, 60);
  }
}

// Two square loops whose first sides cross at the origin: a car on each, both 20 m from the
// crossing at the start, so that they get there at the same moment.
class CrossingTest : public ::testing::Test {
 protected:
  CrossingTest() : world(0.02) {
    root.SetActive(false);
    Lane("LaneA", {{-20, 0, 0}, {20, 0, 0}, {20, 0, -40}, {-20, 0, -40}});
    Lane("LaneB", {{0, 0, -20}, {0, 0, 20}, {40, 0, 20}, {40, 0, -20}});
    for (const char* name : {"CarA", "CarB"}) {
      Object& car = world.Create(name, &root);
      traffic.cars.push_back(&car);
      cars.push_back(&car);
    }
  }
  void Lane(const char* name, std::initializer_list<glm::vec3> corners) {
    Object& lane = world.Create(name, &root);
    for (const glm::vec3& c : corners) world.Create("WP", &lane).transform().localPosition = c;
    traffic.lanes.push_back(&lane);
  }
  float Overlap(const Object& a, const Object& b) {
    return glm::length(
        TrafficRoot::PushOut(TrafficRoot::FootprintOf(a), TrafficRoot::FootprintOf(b)));
  }

  testing_support::World world;
  Object& root = world.Create("TrafficAll_Components");
  TrafficRoot& traffic = root.AddComponent<TrafficRoot>();
  std::vector<Object*> cars;
};

TEST_F(CrossingTest, TwoCarsMeetingAtACrossingTakeTurnsAndNeverTouch) {
  root.SetActive(true);
  int passes[2] = {0, 0};
  bool before[2] = {true, true};
  float slowest[2] = {traffic.speed, traffic.speed};
  for (int step = 0; step < 50 * 60; ++step) {  // a minute: each car goes round several times
    world.Frames(1);
    ASSERT_LT(Overlap(*cars[0], *cars[1]), 1e-4f) << "step " << step;
    for (int k = 0; k < 2; ++k) {
      // Across the crossing: past the origin along its first side.
      const glm::vec3 p = cars[static_cast<std::size_t>(k)]->transform().position();
      const float along = k == 0 ? p.x : p.z;
      const bool onFirstSide = k == 0 ? std::abs(p.z) < 0.5f : std::abs(p.x) < 0.5f;
      const bool now = !(onFirstSide && along > 0);
      if (before[k] && !now) ++passes[k];
      before[k] = now;
      slowest[k] = std::min(slowest[k], traffic.SpeedOf(*cars[static_cast<std::size_t>(k)]));
    }
  }
  EXPECT_GE(passes[0], 3);
  EXPECT_GE(passes[1], 3);
  // One of them gave way at the first meeting.
  EXPECT_LT(std::min(slowest[0], slowest[1]), 1.0f);
}

TEST_F(CrossingTest, ACarStopsBehindABodyInItsLaneAndTheOneBehindKeepsItsGap) {
  // A second car on lane A (it starts half a loop on); a bus standing across lane A's second
  // side (and lane B's last), as at a stop.
  Object& second = world.Create("CarC", &root);
  traffic.cars.push_back(&second);
  Object& bus = world.Create("Bus");
  bus.transform().localPosition = {20, 0, -20};
  bus.transform().SetLocalEulerAngles({0, 90, 0});
  world.Add<Rigidbody>(bus).isKinematic = true;
  world.Add<CarController>(bus);
  auto& box = world.Add<BoxCollider>(bus);
  box.size = {2.5f, 2.8f, 12};
  box.center = {0, 1.9f, 0.6f};
  root.SetActive(true);
  world.RunFor(40.0);
  const TrafficRoot::Footprint at = TrafficRoot::FootprintOf(bus);
  for (Object* car : traffic.drivingCars()) {
    EXPECT_LT(glm::length(TrafficRoot::PushOut(at, TrafficRoot::FootprintOf(*car))), 1e-4f)
        << car->name();
  }
  // Lane A's cars wait on its second side (heading -Z), the first short of the bus by its gap,
  // the second behind it by its gap.
  const float first = cars[0]->transform().position().z;
  const float behind = second.transform().position().z;
  EXPECT_EQ(traffic.SpeedOf(*cars[0]), 0.0f);
  EXPECT_EQ(traffic.SpeedOf(second), 0.0f);
  EXPECT_EQ(cars[0]->transform().position().x, 20.0f);
  EXPECT_GT(first, -18.75f + 2.1f + traffic.gap);  // the bus's side is at z = -18.75
  EXPECT_LT(first, -18.75f + 2.1f + traffic.gap + 2.5f);
  EXPECT_GT(behind - first, 4.2f + traffic.gap);
  EXPECT_LT(behind - first, 4.2f + traffic.gap + 2.5f);
  EXPECT_EQ(traffic.SpeedOf(*cars[1]), 0.0f);  // lane B's car waits too

  // The bus leaves: they drive on.
  bus.transform().localPosition = {500, 0, 500};
  float fastest[3] = {0, 0, 0};
  for (int step = 0; step < 50 * 15; ++step) {
    world.Frames(1);
    for (int k = 0; k < 3; ++k)
      fastest[k] = std::max(fastest[k], traffic.SpeedOf(*traffic.drivingCars()[k]));
  }
  for (const float v : fastest) EXPECT_EQ(v, traffic.speed);
}

// The game's bus runs into a traffic car that stands in its lane (a traffic root at speed 0):
// the car is pushed ahead of it and stays stopped; the bus is not thrown back.
TEST(TrafficPush, ACarTheBusRunsIntoIsPushedOutOfItsWayAndStops) {
  testing_support::World world;
  world.UseContent(BUSGAME_SOURCE_DIR "/content");
  testing_support::LoadSceneText(world, R"({"scene": "Push", "objects": [
    {"name": "Road", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]},
    {"prefab": "prefabs/bus.json", "name": "Bus"},
    {"name": "Traffic", "components": [{"type": "TrafficRoot",
       "fields": {"lanes": ["/Traffic/Lane"], "cars": ["/Traffic/Car"], "speed": 0}}],
     "children": [
       {"name": "Lane", "children": [{"name": "W0", "transform": {"position": [0, 0, 30]}},
                                     {"name": "W1", "transform": {"position": [0, 0, 150]}}]},
       {"prefab": "prefabs/car.json", "name": "Car"}]}
  ]})");
  Object& bus = *world.engine().FindPath("/Bus");
  Object& car = *world.engine().FindPath("/Traffic/Car");
  auto& controller = *bus.GetComponent<CarController>();
  world.RunFor(1.0);
  ASSERT_NEAR(car.transform().position().z, 30.0f, 1e-3f);
  controller.throttle = 1;
  world.RunUntil([&] { return controller.speedKmh() > 15; }, 20);
  world.RunUntil(
      [&] {
        const float overlap = glm::length(
            TrafficRoot::PushOut(TrafficRoot::FootprintOf(bus), TrafficRoot::FootprintOf(car)));
        EXPECT_LT(overlap, 0.3f);
        return bus.transform().position().z > 60;
      },
      20);
  EXPECT_GT(car.transform().position().z, 60.0f + 6.6f);  // ahead of the bus's front
  EXPECT_NEAR(car.transform().position().x, 0.0f, 0.5f);
  EXPECT_GT(controller.forwardSpeedKmh(), 10.0f);  // it shoved the car, the car did not stop it
  auto* traffic = world.engine().FindPath("/Traffic")->GetComponent<TrafficRoot>();
  EXPECT_EQ(traffic->SpeedOf(car), 0.0f);
  EXPECT_TRUE(world.log().Entries().empty());
}

}  // namespace
}  // namespace engine
