// What game code writes to a body's colliders and objects between two fixed steps reaches the
// physics at the very next step, whether the body moves, rests kinematic or sleeps: the physics
// reads a body's box, kind and frames again only where they can have changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "TriggerProbe.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/World.h"

namespace physics_test {
namespace {

using engine::BoxCollider;
using engine::MeshCollider;
using engine::Object;
using engine::Rigidbody;
using Reports = std::vector<std::string>;

constexpr double kStep = 0.02;  // one fixed step a frame

// A body ("Car", under "Lane", its 1 m box on the child "Hull" or on itself) at the origin, and a
// 1 m trigger ("Volume") 2 m along +X: 1 m of air between the two boxes.
struct Lane {
  explicit Lane(bool boxOnChild)
      : world(kStep),
        lane(world.Create("Lane")),
        car(world.Create("Car", &lane)),
        hull(world.Create("Hull", &car)),
        volume(world.Create("Volume")),
        body(world.Add<Rigidbody>(car)),
        box(world.Add<BoxCollider>(boxOnChild ? hull : car)),
        probe(world.Add<TriggerProbe>(volume)) {
    body.useGravity = false;
    volume.transform().localPosition = {2, 0, 0};
    world.Add<BoxCollider>(volume).isTrigger = true;
  }

  testing_support::World world;
  Object& lane;
  Object& car;
  Object& hull;
  Object& volume;
  Rigidbody& body;
  BoxCollider& box;
  TriggerProbe& probe;
};

// Each change brings the box's near face 1 m closer (into the volume); its undo takes it back.
struct Change {
  const char* name;
  bool boxOnChild;
  std::function<void(Lane&, bool undo)> apply;
};

const Change kChanges[] = {
    {"size", false,
     [](Lane& s, bool undo) { s.box.size = undo ? glm::vec3(1) : glm::vec3(4, 1, 1); }},
    {"centre", false,
     [](Lane& s, bool undo) { s.box.center = undo ? glm::vec3(0) : glm::vec3(1.5f, 0, 0); }},
    {"the body's scale", false,
     [](Lane& s, bool undo) {
       s.car.transform().localScale = undo ? glm::vec3(1) : glm::vec3(4, 1, 1);
     }},
    {"its parent moved", false,
     [](Lane& s, bool undo) {
       s.lane.transform().localPosition = undo ? glm::vec3(0) : glm::vec3(1.5f, 0, 0);
     }},
    {"the box's object moved on the body", true,
     [](Lane& s, bool undo) {
       s.hull.transform().localPosition = undo ? glm::vec3(0) : glm::vec3(1.5f, 0, 0);
     }},
    {"the box's object scaled on the body", true,
     [](Lane& s, bool undo) {
       s.hull.transform().localScale = undo ? glm::vec3(1) : glm::vec3(4, 1, 1);
     }},
    {"re-enabled where it was moved", false,
     [](Lane& s, bool undo) {
       if (undo) {  // (leaving by a switch off would report no exit)
         s.box.center = glm::vec3(0);
         return;
       }
       s.box.SetEnabled(false);
       s.box.center = glm::vec3(1.5f, 0, 0);
       s.box.SetEnabled(true);
     }},
};

enum class Body { Kinematic, Dynamic, Asleep };

TEST(BodyChange, AWriteBetweenStepsEntersAndLeavesAtTheNextStep) {
  for (const Change& change : kChanges)
    for (const Body kind : {Body::Kinematic, Body::Dynamic, Body::Asleep}) {
      SCOPED_TRACE(std::string(change.name) + (kind == Body::Kinematic ? ", kinematic"
                                               : kind == Body::Dynamic ? ", dynamic"
                                                                       : ", asleep"));
      Lane s(change.boxOnChild);
      s.body.isKinematic = kind == Body::Kinematic;
      s.world.RunFor(kind == Body::Asleep ? 3.0 : 0.2);  // a body at rest sleeps after 2 s
      ASSERT_TRUE(s.probe.reports.empty());

      const std::string other = s.box.gameObject().name();
      change.apply(s, false);
      s.world.Frames(1);
      EXPECT_EQ(s.probe.reports, Reports{"enter:" + other});
      s.world.Frames(3);
      change.apply(s, true);
      s.world.Frames(1);
      EXPECT_EQ(s.probe.reports, (Reports{"enter:" + other, "exit:" + other}));
    }
}

// A crate resting on the ground: its box turned into a trigger lets it fall through at once, and
// a mesh that is not convex takes no part in a dynamic body until it is made convex.
TEST(BodyChange, ACratesBoxTurnedIntoATriggerOrAMeshMadeConvexActsAtTheNextStep) {
  testing_support::World world(kStep);
  Object& ground = world.Create("Ground");
  ground.transform().localPosition = {0, -0.5f, 0};
  world.Add<BoxCollider>(ground).size = {100, 1, 100};

  Object& crate = world.Create("Crate");
  crate.transform().localPosition = {0, 0.5f, 0};
  world.Add<Rigidbody>(crate);
  auto& box = world.Add<BoxCollider>(crate);
  world.RunFor(3.0);  // at rest on the ground, asleep
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.01f);
  box.isTrigger = true;
  world.Frames(1);
  EXPECT_LT(crate.transform().position().y, 0.5f - 1e-4f);

  Object& pole = world.Create("Pole");
  pole.transform().localPosition = {5, 3, 0};
  world.Add<Rigidbody>(pole);
  auto& mesh = world.Add<MeshCollider>(pole);
  world.RunFor(0.4);
  mesh.convex = true;  // above the ground still: it lands
  world.RunFor(3.0);
  EXPECT_NEAR(pole.transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace physics_test
