// Pedestrians on closed paths: corner cutting, and the knock-down when the bus hits them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// A pedestrian under a parent ("Crowd") walking a long path, 40 m a leg, toward node 1.
struct LongStreet {
  World w;
  Object& pathObject = w.Create("Path");
  EditorPath& path = w.Add<EditorPath>(pathObject);
  Object& crowd = w.Create("Crowd");
  Object& walker = w.Create("Pedestrian", &crowd);
  MovePathScript& mover = w.Add<MovePathScript>(walker);

  LongStreet() {
    w.Create("A", &pathObject);
    w.Create("B", &pathObject).transform().localPosition = {0, 0, 40};
    path.RefreshPath();
    mover.PathFollow = &path;
    mover.speed = 1.3f;
    mover.currentWayPointID = 1;
    walker.transform().localPosition = {0, 0, 1};
  }

  // Degrees between the walker's forward and the way to its node, seen from above.
  float OffItsWay() const {
    const engine::Transform& t = walker.transform();
    const glm::vec3 to =
        path.path_objs[mover.currentWayPointID]->transform().position() - t.position();
    const glm::vec3 f = t.forward();
    return glm::degrees(std::abs(std::atan2(f.x * to.z - f.z * to.x, f.x * to.x + f.z * to.z)));
  }
};

// A walker heading the same way keeps the turn it looked up when it set out; whatever else moves
// it, its parent or its node sets it looking again, from where it then stands.
TEST(Pedestrian, TurnsTowardItsNodeAgainAfterAnythingMovesIt) {
  struct Case {
    const char* what;
    void (*move)(LongStreet&);
  };
  const Case cases[] = {
      {"moved aside",
       [](LongStreet& s) {
         s.walker.transform().SetPosition({5, 0, 10});
       }},
      {"turned away",
       [](LongStreet& s) {
         s.walker.transform().SetRotation(glm::angleAxis(2.0f, glm::vec3(0, 1, 0)));
       }},
      {"its parent moved",
       [](LongStreet& s) {
         s.crowd.transform().localPosition = {5, 0, 0};
       }},
      {"its parent turned",
       [](LongStreet& s) {
         s.crowd.transform().localRotation = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
       }},
      {"its node moved",
       [](LongStreet& s) {
         s.path.path_objs[1]->transform().localPosition = {8, 0, 30};
       }},
      {"moved while switched off",
       [](LongStreet& s) {
         s.mover.SetEnabled(false);
         s.w.Frames(1);
         s.walker.transform().SetPosition({5, 0, 10});
         s.w.Frames(1);
         s.mover.SetEnabled(true);
       }},
      {"moved while inactive",
       [](LongStreet& s) {
         s.walker.SetActive(false);
         s.w.Frames(1);
         s.walker.transform().SetPosition({-5, 0, 10});
         s.w.Frames(1);
         s.walker.SetActive(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LongStreet s;
    s.w.RunFor(4);  // settled on its way
    ASSERT_LT(s.OffItsWay(), 0.1f);
    c.move(s);
    s.w.RunFor(4);
    EXPECT_EQ(s.mover.currentWayPointID, 1);
    EXPECT_LT(s.OffItsWay(), 0.1f);
  }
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
