// A short route driven under throttle on real physics: the bus pulls away from the start, goes
// through a checkpoint, knocks over a street light (which topples) and stops at a "Pickup" stop,
// where the door button shows a second later. The timeline shows each event once, in order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "gameplay/GameManagr_ForBus.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/OnScreenInput.h"
#include "support/RouteScene.h"
#include "support/World.h"

namespace {

using testing_support::RouteScene;
using testing_support::Timeline;
using testing_support::World;

TEST(RouteDrive, ThrottleThroughCheckpointStreetLightAndPickup) {
  World world;
  RouteScene scene(world, 2, 3);
  scene.Start();
  engine::Object& checkpoint = scene.AddVolume("CheckPoint", {0, 0, 25});
  engine::Object& light = scene.AddStreetLight({0, 0, 45});
  engine::Object& stop = scene.AddStop("Pickup", {0, 0, 75}, {0, 0, 80}, 0);
  scene.WatchCommon();
  // Toppled: the pole's axis more than 60 degrees off the vertical.
  scene.timeline.Watch("light toppled", [&light] {
    const glm::vec3 axis = light.transform().rotation() * glm::vec3(0, 1, 0);
    return axis.y < 0.5f ? "1" : "0";
  });
  scene.timeline.Watch("checkpoint", [&checkpoint] { return checkpoint.activeSelf() ? "1" : "0"; });
  scene.timeline.Watch("stop", [&stop] { return stop.activeSelf() ? "1" : "0"; });

  scene.input->GasDown();
  ASSERT_TRUE(scene.RunUntil([&] { return scene.level->DoorButton->activeSelf(); }, 40));
  scene.RunFor(5);

  const Timeline& tl = scene.timeline;
  const double passed = tl.FirstTime("checkpoint effects=1");
  const double hit = tl.FirstTime("Hit_Sound=1");
  const double fell = tl.FirstTime("light toppled=1");
  const double stopped = tl.FirstTime("frozen=1");
  const double door = tl.FirstTime("door button=1");
  EXPECT_GT(passed, 0);
  EXPECT_GT(hit, passed);
  EXPECT_GT(fell, hit);
  EXPECT_GT(stopped, hit);
  EXPECT_NEAR(door - stopped, 1.0, world.step() / 2);
  EXPECT_EQ(tl.FirstTime("checkpoint=0"), passed);  // deactivated in the same frame
  EXPECT_EQ(tl.FirstTime("stop=0"), stopped);
  EXPECT_EQ(tl.FirstTime("engine=0"), stopped);

  // Each event once: no second effect, voice or stop.
  for (const char* again :
       {"checkpoint effects=2", "hit effects=2", "Hit_Sound=2", "BusArrivedMessage=2", "frozen=0"})
    EXPECT_EQ(tl.FirstTime(again), -1.0) << again;

  // The bus stands on the stop marker with no speed and no input reaching it.
  EXPECT_NEAR(scene.bus->transform().position().z, 80.0f, 1e-3f);
  EXPECT_FLOAT_EQ(scene.car->speedKmh(), 0.0f);
  EXPECT_FLOAT_EQ(scene.car->throttle, 0.0f);
  EXPECT_FALSE(light.activeSelf());  // 5 s after the hit
  EXPECT_FALSE(world.log().Contains("error: "));
}

}  // namespace
