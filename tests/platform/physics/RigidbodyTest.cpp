// Bodies and the Transform: gravity, kinematic freezing, drag, static colliders that move, and
// the street light that is knocked over.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "support/World.h"

namespace physics_test {
namespace {

using engine::BoxCollider;
using engine::MeshCollider;
using engine::Object;
using engine::Rigidbody;

// A static ground box whose top is at y = 0.
Object& MakeGround(testing_support::World& world) {
  Object& ground = world.Create("Ground");
  ground.transform().localPosition = {0, -0.5f, 0};
  world.Add<BoxCollider>(ground).size = {100, 1, 100};
  return ground;
}

// A 1 m crate.
Rigidbody& MakeCrate(testing_support::World& world, const glm::vec3& at) {
  Object& crate = world.Create("Crate");
  crate.transform().localPosition = at;
  auto& rb = world.Add<Rigidbody>(crate);
  world.Add<BoxCollider>(crate);
  return rb;
}

TEST(Rigidbody, FallsUnderGravityAndRestsOnTheGround) {
  testing_support::World world;
  MakeGround(world);
  Rigidbody& crate = MakeCrate(world, {0, 20, 0});
  world.RunFor(1.0);
  // Free fall: 4.9 m in the first second (one step of Euler integration ahead at most).
  EXPECT_NEAR(crate.transform().position().y, 20 - 4.905f, 0.25f);
  EXPECT_NEAR(crate.velocity().y, -9.81f, 0.25f);
  world.RunFor(4.0);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(glm::length(crate.velocity()), 0.0f, 0.05f);
}

TEST(Rigidbody, AKinematicBodyKeepsItsPoseExactlyWithZeroVelocity) {
  testing_support::World world;
  MakeGround(world);
  Rigidbody& crate = MakeCrate(world, {0, 20, 0});
  world.RunFor(0.5);  // falling
  // Snapped onto a marker and frozen, as at a bus stop.
  const glm::vec3 marker{3.25f, 7.125f, -1.5f};
  const glm::quat facing = engine::EulerDegrees({0, 37, 0});
  crate.transform().SetPosition(marker);
  crate.transform().SetRotation(facing);
  crate.isKinematic = true;
  world.RunFor(2.0);
  EXPECT_EQ(crate.transform().position(), marker);
  EXPECT_EQ(crate.transform().rotation(), facing);
  EXPECT_EQ(crate.velocity(), glm::vec3(0.0f));

  // Released, it falls from there, not from where it was before.
  crate.isKinematic = false;
  world.RunFor(0.2);
  EXPECT_LT(crate.transform().position().y, marker.y - 0.05f);
  EXPECT_NEAR(crate.transform().position().x, marker.x, 1e-3f);
}

TEST(Rigidbody, AKinematicBodyPushesDynamicOnesAndIsNotPushed) {
  testing_support::World world;
  MakeGround(world);
  Rigidbody& crate = MakeCrate(world, {0, 0.5f, 0});
  Rigidbody& wall = MakeCrate(world, {-1.6f, 0.5f, 0});
  wall.isKinematic = true;
  world.RunFor(0.5);
  // Game code slides the wall into the crate, a little each frame.
  for (int i = 0; i < 60; ++i) {
    wall.transform().localPosition += glm::vec3(0.02f, 0, 0);
    world.Frames(1);
  }
  EXPECT_NEAR(wall.transform().position().x, -0.4f, 1e-4f);
  EXPECT_GT(crate.transform().position().x, 0.5f);
}

// A kinematic platform that game code carries: far away, then in one jump under a falling crate
// (the broadphase must learn its new place, not keep the room around the old one), then in small
// steps that stay within that room, out from under the crate, which falls to the ground.
TEST(Rigidbody, ACarriedKinematicPlatformCatchesACrateWhereItIsNow) {
  testing_support::World world(0.02);  // one fixed step per frame
  MakeGround(world);
  Rigidbody& platform = MakeCrate(world, {-50, 2.5f, 0});
  platform.isKinematic = true;
  platform.gameObject().GetComponent<BoxCollider>()->size = {3, 1, 3};
  Rigidbody& crate = MakeCrate(world, {0, 6, 0});
  world.Frames(5);
  platform.transform().localPosition = {0, 2.5f, 0};
  world.RunFor(2.0);
  EXPECT_NEAR(crate.transform().position().y, 3.5f, 0.05f);  // on the platform's top
  for (int i = 0; i < 150; ++i) {
    platform.transform().localPosition += glm::vec3(0.04f, 0, 0);
    world.Frames(1);
  }
  EXPECT_NEAR(platform.transform().position().x, 6.0f, 1e-3f);
  world.RunFor(2.0);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

// Bodies that physics cannot move meet no static collider, but a body switched between kinematic
// and dynamic meets the ground again at once: resting on it, it neither sinks in nor falls
// through, however often it switches.
TEST(Rigidbody, ABodySwitchedToDynamicOnTheGroundRestsOnIt) {
  testing_support::World world;
  MakeGround(world);
  Rigidbody& crate = MakeCrate(world, {0, 0.5f, 0});
  crate.isKinematic = true;
  world.RunFor(0.5);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    crate.isKinematic = false;
    world.RunFor(1.0);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    crate.isKinematic = true;
    world.RunFor(0.2);
  }
}

TEST(Rigidbody, DragSlowsABodyAsTheDragValueSays) {
  struct Case {
    float drag;
    float speedAfterOneSecond;  // 10 m/s, dv/dt = -drag * v
  };
  for (const Case c : {Case{0.0f, 10.0f}, Case{0.05f, 9.512f}, Case{0.35f, 7.047f}}) {
    SCOPED_TRACE(c.drag);
    testing_support::World world;
    Rigidbody& crate = MakeCrate(world, {0, 5, 0});
    crate.useGravity = false;
    crate.drag = c.drag;
    crate.SetVelocity({0, 0, 10});
    world.RunFor(1.0);
    EXPECT_NEAR(crate.velocity().z, c.speedAfterOneSecond, 0.02f);
  }
}

TEST(Rigidbody, ADragChangedMidwayTakesEffectAtTheNextStep) {
  testing_support::World world;
  Rigidbody& crate = MakeCrate(world, {0, 5, 0});
  crate.useGravity = false;
  crate.SetVelocity({0, 0, 10});
  world.RunFor(0.5);
  EXPECT_NEAR(crate.velocity().z, 10.0f, 1e-4f);
  crate.drag = 0.35f;
  world.RunFor(1.0);
  EXPECT_NEAR(crate.velocity().z, 7.047f, 0.02f);
}

TEST(Rigidbody, AForceActsForOneFixedStepOnly) {
  testing_support::World world(0.02);  // one fixed step per frame
  Rigidbody& crate = MakeCrate(world, {0, 5, 0});
  crate.useGravity = false;
  crate.mass = 2;
  world.Frames(1);
  crate.AddForce({100, 0, 0});
  world.Frames(1);
  EXPECT_NEAR(crate.velocity().x, 100 / 2.0f * 0.02f, 1e-4f);
  world.Frames(10);
  EXPECT_NEAR(crate.velocity().x, 1.0f, 1e-4f);
}

TEST(Rigidbody, AStaticColliderFollowsItsTransform) {
  testing_support::World world;
  Object& ground = MakeGround(world);
  Rigidbody& crate = MakeCrate(world, {0, 0.5f, 0});
  world.RunFor(1.0);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  glm::vec3 away = ground.transform().localPosition;
  away.x = 200;
  ground.transform().localPosition = away;  // the road is taken away
  world.RunFor(1.0);
  EXPECT_LT(crate.transform().position().y, -2.0f);
}

// The ground is read again only when its transform chain changes: however the chain changes,
// the crate loses the ground under it.
struct GroundMove {
  const char* name;
  void (*move)(Object& ground, Object& holder, Object& elsewhere);
};

void PrintTo(const GroundMove& m, std::ostream* os) {
  *os << m.name;
}

class StaticColliderChain : public testing::TestWithParam<GroundMove> {};

TEST_P(StaticColliderChain, AStaticColliderFollowsAChangeAboveIt) {
  testing_support::World world;
  Object& holder = world.Create("Holder");
  Object& elsewhere = world.Create("Elsewhere");
  elsewhere.transform().localPosition = {300, 0, 0};
  Object& ground = MakeGround(world);
  ground.SetParent(&holder, false);
  Rigidbody& crate = MakeCrate(world, {0, 0.5f, 0});
  world.RunFor(1.0);
  ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  GetParam().move(ground, holder, elsewhere);
  world.RunFor(1.0);
  EXPECT_LT(crate.transform().position().y, -2.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, StaticColliderChain,
    testing::Values(GroundMove{"ParentMoved",
                               [](Object&, Object& holder, Object&) {
                                 holder.transform().localPosition = {200, 0, 0};
                               }},
                    GroundMove{"ParentLoweredByItsWorldSetter",
                               [](Object&, Object& holder, Object&) {
                                 holder.transform().SetPosition({0, -50, 0});
                               }},
                    GroundMove{"Reparented",
                               [](Object& ground, Object&, Object& elsewhere) {
                                 ground.SetParent(&elsewhere, false);
                               }}),
    [](const testing::TestParamInfo<GroundMove>& info) { return std::string(info.param.name); });

TEST(Rigidbody, PausedByDeactivationItStaysAndGoesOnFromThere) {
  testing_support::World world;
  Rigidbody& crate = MakeCrate(world, {0, 50, 0});
  world.RunFor(1.0);
  const glm::vec3 at = crate.transform().position();
  crate.gameObject().SetActive(false);
  world.RunFor(2.0);
  EXPECT_EQ(crate.transform().position(), at);
  crate.gameObject().SetActive(true);
  world.RunFor(0.5);
  // It starts again from rest: 1.2 m in half a second, not the 6 m it would fall at 10 m/s.
  EXPECT_NEAR(crate.transform().position().y, at.y - 1.23f, 0.2f);
}

TEST(Rigidbody, AMeshColliderIsTheBoundingBoxOfItsMesh) {
  struct Case {
    const char* mesh;
    float restingY;  // of a 1 m crate dropped on it
  };
  for (const Case c : {Case{"plane", 0.5f}, Case{"box", 1.0f}, Case{"bus.obj", 1.0f}}) {
    SCOPED_TRACE(c.mesh);
    testing_support::World world;
    Object& floor = world.Create("Floor");
    floor.transform().localScale = {10, 1, 10};
    world.Add<engine::MeshRenderer>(floor).mesh = c.mesh;
    world.Add<MeshCollider>(floor);
    Rigidbody& crate = MakeCrate(world, {0, 3, 0});
    world.RunFor(3.0);
    EXPECT_NEAR(crate.transform().position().y, c.restingY, 0.05f);
  }
}

// The street-light volume of a route: a kinematic pole with a trigger box around it and a mesh
// collider. Knocked over, the box goes off, the mesh turns convex and the body free.
TEST(Rigidbody, AKnockedOverStreetLightFallsAndOnlyAConvexMeshLandsOnTheGround) {
  struct Case {
    bool convex;
    bool landsOnGround;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.convex ? "convex" : "not convex");
    testing_support::World world;
    MakeGround(world);
    Object& light = world.Create("StreetLight");
    light.transform().localPosition = {0, 3.5f, 0};
    light.transform().localScale = {0.3f, 6, 0.3f};
    auto& rb = world.Add<Rigidbody>(light);
    rb.isKinematic = true;
    auto& volume = world.Add<BoxCollider>(light);
    volume.isTrigger = true;
    volume.size = {10, 1, 10};
    auto& mesh = world.Add<MeshCollider>(light);
    world.RunFor(1.0);
    EXPECT_EQ(light.transform().position(), glm::vec3(0, 3.5f, 0));

    volume.SetEnabled(false);
    mesh.convex = c.convex;
    rb.isKinematic = false;
    world.RunFor(0.3);
    EXPECT_LT(light.transform().position().y, 3.2f);  // falling
    world.RunFor(4.0);
    if (c.landsOnGround) {
      EXPECT_GT(light.transform().position().y, 0.1f);
      EXPECT_LT(light.transform().position().y, 3.2f);
    } else {
      EXPECT_LT(light.transform().position().y, -20.0f);
    }
  }
}

}  // namespace
}  // namespace physics_test
