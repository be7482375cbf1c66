// The physics step's own passes: steps in which physics moves nothing, and the bodies' islands
// while bodies join and leave the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TriggerProbe.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/World.h"

namespace physics_test {
namespace {

using engine::BoxCollider;
using engine::Object;
using engine::Rigidbody;

// Steps in which physics moves nothing (no dynamic body in the world) still keep the triggers'
// contacts: a kinematic body that game code carries through a static volume, with a trigger of
// its own that passes a static post, is heard at the same frames as in a world where a dynamic
// body rests somewhere else. Each report with the frame it came in.
std::vector<std::string> Carry(bool restingCrate) {
  testing_support::World world;
  Object& car = world.Create("Car");
  Object& sensor = world.Create("Sensor", &car);
  Object& volume = world.Create("Volume");
  Object& post = world.Create("Post");
  world.Add<Rigidbody>(car).isKinematic = true;
  world.Add<BoxCollider>(car).size = {2, 2, 4};
  BoxCollider& sensorBox = world.Add<BoxCollider>(sensor);
  sensorBox.isTrigger = true;
  sensorBox.size = {1, 1, 1};
  sensor.transform().localPosition = {3, 0, 0};
  BoxCollider& volumeBox = world.Add<BoxCollider>(volume);
  volumeBox.isTrigger = true;
  volumeBox.size = {3, 3, 3};
  post.transform().localPosition = {3, 0, 6};
  world.Add<BoxCollider>(post).size = {0.5f, 3, 0.5f};
  TriggerProbe& atVolume = world.Add<TriggerProbe>(volume);
  TriggerProbe& atSensor = world.Add<TriggerProbe>(sensor);
  if (restingCrate) {
    Object& ground = world.Create("Ground");
    ground.transform().localPosition = {100, -0.5f, 0};
    world.Add<BoxCollider>(ground).size = {10, 1, 10};
    Object& crate = world.Create("Crate");
    crate.transform().localPosition = {100, 0.5f, 0};
    world.Add<Rigidbody>(crate);
    world.Add<BoxCollider>(crate);
  }

  car.transform().localPosition = {0, 0, -10};
  std::vector<std::string> heard;
  std::size_t seenAtVolume = 0, seenAtSensor = 0;
  auto take = [&](const TriggerProbe& probe, std::size_t& seen, int frame) {
    for (; seen < probe.reports.size(); ++seen)
      heard.push_back(std::to_string(frame) + " " + probe.gameObject().name() + " " +
                      probe.reports[seen]);
  };
  for (int frame = 0; frame < 200; ++frame) {
    car.transform().localPosition += glm::vec3(0, 0, 0.15f);
    world.Frames(1);
    take(atVolume, seenAtVolume, frame);
    take(atSensor, seenAtSensor, frame);
  }
  return heard;
}

TEST(PhysicsStep, TriggersHearWhatGameCodeCarriesAsWhenNothingIsDynamic) {
  const std::vector<std::string> alone = Carry(false);
  EXPECT_EQ(alone, Carry(true));
  ASSERT_EQ(alone.size(), 4u);  // the car in and out of the volume, the sensor past the post
}

Rigidbody& Crate(testing_support::World& world, const glm::vec3& at) {
  Object& crate = world.Create("Crate");
  crate.transform().localPosition = at;
  world.Add<BoxCollider>(crate);
  return world.Add<Rigidbody>(crate);
}

// Bodies that join the world while another falls fall too and land, and one that left is gone,
// however the comings and goings (of bodies and of a static collider) renumbered the world's
// objects.
TEST(PhysicsStep, BodiesThatJoinAndLeaveWhileOthersFallAllLand) {
  testing_support::World world(0.02);  // one fixed step per frame
  Object& ground = world.Create("Ground");
  ground.transform().localPosition = {0, -0.5f, 0};
  world.Add<BoxCollider>(ground).size = {100, 1, 100};
  Rigidbody& first = Crate(world, {0, 5, 0});
  world.Frames(10);
  Rigidbody& second = Crate(world, {5, 5, 0});
  Object& post = world.Create("Post");
  post.transform().localPosition = {20, 0, 0};
  world.Add<BoxCollider>(post);
  world.Frames(10);
  engine::Destroy(first.gameObject());
  engine::Destroy(post);
  world.Frames(1);
  Rigidbody& third = Crate(world, {-5, 5, 0});
  world.Frames(150);
  EXPECT_NEAR(second.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(third.transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace physics_test
