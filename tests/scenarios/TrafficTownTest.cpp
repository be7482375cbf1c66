// The town's traffic on the real gameplay scene, with the bus parked across one of its lanes for
// minutes, as it stands at a stop: no car ever overlaps the bus, the cars that meet it queue
// behind it, and when it leaves every car drives on; none waits for ever.
#include <gtest/gtest.h>

#include <map>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficRoot.h"
#include "route/Bus_ContollerScript.h"
#include "scenarios/GameScene.h"
#include "support/World.h"

namespace {

using engine::Object;
using engine::TrafficRoot;

TrafficRoot* FindTraffic(Object& o) {
  if (auto* t = o.GetComponent<TrafficRoot>(); t && o.activeInHierarchy()) return t;
  for (Object* c : o.children())
    if (TrafficRoot* t = FindTraffic(*c)) return t;
  return nullptr;
}

TEST(TrafficTown, CarsQueueBehindTheParkedBusNeverOverlapItAndDriveOnWhenItLeaves) {
  testing_support::World world(1.0 / 50.0);
  scenarios::LoadLevel(world, 1, 1);
  world.Frames(2);  // the level is set up
  TrafficRoot* traffic = nullptr;
  for (Object* root : world.engine().roots())
    if (!traffic) traffic = FindTraffic(*root);
  ASSERT_NE(traffic, nullptr);
  Object& bus = *Bus_ContollerScript::Instance->Player;

  // Across lane 0, between two of its waypoints, as if at a stop.
  const Object& lane = *traffic->lanes[0];
  const glm::vec3 a = lane.GetChild(30).transform().position();
  const glm::vec3 b = lane.GetChild(31).transform().position();
  const glm::vec3 along = glm::normalize(b - a);
  bus.RequireComponent<engine::Rigidbody>().isKinematic = true;
  bus.transform().SetPosition(glm::mix(a, b, 0.5f));
  bus.transform().LookAt(bus.transform().position() + glm::vec3(along.z, 0, -along.x));

  std::map<const Object*, double> stoppedFor;  // seconds each car has stood, until it moves
  auto run = [&](double seconds, double& longestWait) {
    longestWait = 0;
    for (int step = 0; step < static_cast<int>(seconds * 50); ++step) {
      world.Frames(1);
      const TrafficRoot::Footprint parked = TrafficRoot::FootprintOf(bus);
      for (Object* car : traffic->drivingCars()) {
        ASSERT_LT(glm::length(TrafficRoot::PushOut(parked, TrafficRoot::FootprintOf(*car))), 0.01f)
            << car->name() << " at step " << step;
        double& stood = stoppedFor[car];
        stood = traffic->SpeedOf(*car) < 0.1f ? stood + world.step() : 0.0;
        longestWait = std::max(longestWait, stood);
      }
    }
  };
  double longestWhileParked = 0;
  run(120.0, longestWhileParked);
  EXPECT_GT(longestWhileParked, 60.0);  // some car queued behind the bus

  bus.transform().SetPosition({5000, 0, 5000});  // it leaves
  double longestAfter = 0;
  run(20.0, longestAfter);
  stoppedFor.clear();
  run(60.0, longestAfter);
  EXPECT_LT(longestAfter, 30.0);  // every car drives on: waits only at crossings, briefly
  EXPECT_TRUE(scenarios::Problems(world.log()).empty());
}

}  // namespace
