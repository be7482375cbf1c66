#include "platform/traffic/TrafficRoot.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine
