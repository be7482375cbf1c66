// Pedestrians on closed paths: corner cutting, and the knock-down when the bus hits them.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "route/CharacterScript.h"
#include "route/EditorPath.h"
#include "route/MovePathScript.h"
#include "support/World.h"

namespace {

using engine::Object;
using testing_support::World;

constexpr const char* kStates =
    R"([{"name": "Walk", "duration": 1, "loop": true}, {"name": "Death", "duration": 1}])";

// A square path of four nodes, 10 m a side, and a pedestrian 5 m before its first corner; a
// kinematic body ("Bus", 2 m box) parked far away that a test moves onto the pedestrian.
struct Street {
  World w;
  Object& pathObject = w.Create("Path");
  EditorPath& path = w.Add<EditorPath>(pathObject);
  Object& walker = w.Create("Pedestrian");
  MovePathScript& mover = w.Add<MovePathScript>(walker);
  engine::Animator& animator = w.Add<engine::Animator>(walker);
  Object& bus = w.Create("Bus");

  Street() {
    const glm::vec3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    for (int i = 0; i < 4; ++i)
      w.Create("N" + std::to_string(i), &pathObject).transform().localPosition = corners[i];
    path.RefreshPath();
    mover.PathFollow = &path;
    walker.transform().localPosition = {0, 0, -5};
    animator.states = kStates;
    animator.Play("Walk");
    auto& trigger = w.Add<engine::BoxCollider>(walker);
    trigger.isTrigger = true;
    trigger.size = {1, 2, 1};

    bus.transform().localPosition = {0, 0, -100};
    w.Add<engine::Rigidbody>(bus).isKinematic = true;
    w.Add<engine::BoxCollider>(bus).size = {2, 2, 2};
  }

  void MoveBusOnto() { bus.transform().localPosition = walker.transform().position(); }
  void MoveBusAway() { bus.transform().localPosition = {0, 0, -100}; }
};

TEST(Pedestrian, HeadsForTheNextNodeOneMetreBeforeEachCornerAndLoops) {
  Street s;
  s.mover.speed = 3;
  float closest[4] = {1e9f, 1e9f, 1e9f, 1e9f};
  bool looped = false;
  int last = 0;
  while (engine::Time::time < 20) {
    s.w.Frames(1);
    const glm::vec3 p = s.walker.transform().position();
    for (int i = 0; i < 4; ++i)
      closest[i] =
          std::min(closest[i], glm::distance(p, s.path.path_objs[i]->transform().position()));
    if (last == 3 && s.mover.currentWayPointID == 0) looped = true;
    last = s.mover.currentWayPointID;
  }
  // It turns away within a step (3 m/s x 1/60 s) of the reach distance, never touching a node.
  for (float d : closest) {
    EXPECT_LT(d, 1.0f);
    EXPECT_GT(d, 0.9f);
  }
  EXPECT_TRUE(looped);
}

TEST(Pedestrian, AContactWithAnythingButTheBusChangesNothing) {
  Street s;
  s.bus.SetTag("Untagged");
  s.w.Frames(1);
  s.MoveBusOnto();
  s.w.RunFor(6);
  EXPECT_TRUE(s.walker.activeSelf());
  EXPECT_TRUE(s.mover.enabled());
  EXPECT_EQ(s.animator.GetCurrentState(), "Walk");
}

TEST(Pedestrian, ASecondHitDuringTheFallDoesNotDelayTheVanishing) {
  Street s;
  s.w.Add<CharacterScript>(s.walker);  // stays enabled, so it hears the second contact
  s.bus.SetTag("Player");
  s.w.Frames(1);
  s.MoveBusOnto();
  ASSERT_TRUE(s.w.RunUntil([&] { return s.animator.GetCurrentState() == "Death"; }, 1));
  const double fell = engine::Time::time;
  EXPECT_FALSE(s.mover.enabled());
  const glm::vec3 where = s.walker.transform().position();

  s.w.RunFor(1);
  s.MoveBusAway();
  s.w.RunFor(1);
  s.MoveBusOnto();  // the second contact, 2 s into the fall
  s.w.RunFor(0.5);
  EXPECT_TRUE(s.walker.activeSelf());
  EXPECT_EQ(s.walker.transform().position(), where);  // no more walking

  ASSERT_TRUE(s.w.RunUntil([&] { return !s.walker.activeSelf(); }, 10));
  EXPECT_NEAR(engine::Time::time - fell, 5.0, s.w.step() + 1e-6);
  EXPECT_TRUE(s.w.log().Entries().empty());
}

}  // namespace
