// Trigger volumes: who hears an enter and an exit, when, and when not.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TriggerProbe.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/World.h"

namespace physics_test {
namespace {

using engine::BoxCollider;
using engine::Object;
using engine::Rigidbody;
using Reports = std::vector<std::string>;

// A weightless body ("Mover", its box on the child "Hull") that glides along +Z at 10 m/s from
// z = -10 through a 2 m trigger box ("Volume") at the origin, and a probe on each of the three
// objects.
struct PassScene {
  PassScene()
      : mover(world.Create("Mover")),
        hull(world.Create("Hull", &mover)),
        volume(world.Create("Volume")),
        body(world.Add<Rigidbody>(mover)),
        hullBox(world.Add<BoxCollider>(hull)),
        volumeBox(world.Add<BoxCollider>(volume)),
        atMover(world.Add<TriggerProbe>(mover)),
        atHull(world.Add<TriggerProbe>(hull)),
        atVolume(world.Add<TriggerProbe>(volume)) {
    mover.transform().localPosition = {0, 0, -10};
    body.useGravity = false;
    body.SetVelocity({0, 0, 10});
    volumeBox.isTrigger = true;
    volumeBox.size = {2, 2, 2};
  }

  testing_support::World world;
  Object& mover;
  Object& hull;
  Object& volume;
  Rigidbody& body;
  BoxCollider& hullBox;
  BoxCollider& volumeBox;
  TriggerProbe& atMover;
  TriggerProbe& atHull;
  TriggerProbe& atVolume;
};

TEST(Trigger, APassThroughReportsOneEnterAndOneExitOnBothSides) {
  PassScene s;
  s.world.RunFor(0.9);  // the s.hull's front reaches the s.volume at 0.85 s
  EXPECT_EQ(s.atVolume.reports, Reports{"enter:Hull"});
  s.world.RunFor(2.1);
  EXPECT_EQ(s.atVolume.reports, (Reports{"enter:Hull", "exit:Hull"}));
  // The collider's own object and the Rigidbody's object hear it, naming the s.volume.
  EXPECT_EQ(s.atHull.reports, (Reports{"enter:Volume", "exit:Volume"}));
  EXPECT_EQ(s.atMover.reports, (Reports{"enter:Volume", "exit:Volume"}));
  EXPECT_TRUE(s.world.log().Entries().empty());
}

TEST(Trigger, ReportsCarryTheOtherColliderWithItsObjectAndBody) {
  PassScene s;
  s.volume.SetTag("CheckPoint");
  std::string tagSeen;
  const Rigidbody* bodySeen = nullptr;
  s.atMover.onEnter = [&](engine::Collider& other) { tagSeen = other.gameObject().tag(); };
  s.atVolume.onEnter = [&](engine::Collider& other) { bodySeen = other.attachedRigidbody(); };
  s.world.RunFor(1.5);
  EXPECT_EQ(tagSeen, "CheckPoint");
  EXPECT_EQ(bodySeen, &s.body);
}

TEST(Trigger, DisabledBehavioursHearNothing) {
  PassScene s;
  s.atMover.SetEnabled(false);
  s.world.RunFor(3);
  EXPECT_TRUE(s.atMover.reports.empty());
  EXPECT_EQ(s.atVolume.reports, (Reports{"enter:Hull", "exit:Hull"}));
}

TEST(Trigger, ColliderOutOfTheWorldBeforehandReportsNothing) {
  struct Case {
    const char* name;
    std::function<void(PassScene&)> take;
  };
  const Case cases[] = {
      {"volume collider disabled", [](PassScene& t) { t.volumeBox.SetEnabled(false); }},
      {"hull collider disabled", [](PassScene& t) { t.hullBox.SetEnabled(false); }},
      {"volume deactivated", [](PassScene& t) { t.volume.SetActive(false); }},
      {"volume collider destroyed", [](PassScene& t) { engine::Destroy(t.volumeBox); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PassScene t;
    c.take(t);
    t.world.RunFor(3);
    EXPECT_TRUE(t.atVolume.reports.empty());
    EXPECT_TRUE(t.atMover.reports.empty());
    EXPECT_TRUE(t.atHull.reports.empty());
  }
}

TEST(Trigger, DisablingInsideReportsNoExitAndEnablingInsideEntersAgain) {
  PassScene s;
  s.body.SetVelocity({0, 0, 0});
  s.mover.transform().localPosition = {0, 0, 0};
  s.world.RunFor(0.1);
  ASSERT_EQ(s.atVolume.reports, Reports{"enter:Hull"});
  s.volumeBox.SetEnabled(false);
  s.world.RunFor(0.5);
  EXPECT_EQ(s.atVolume.reports, Reports{"enter:Hull"});
  s.volumeBox.SetEnabled(true);
  s.world.RunFor(0.1);
  EXPECT_EQ(s.atVolume.reports, (Reports{"enter:Hull", "enter:Hull"}));
}

TEST(Trigger, AVolumeThatDeactivatesItselfOnEnterIsOneShot) {
  PassScene s;
  s.atMover.onEnter = [&](engine::Collider& other) { other.gameObject().SetActive(false); };
  s.world.RunFor(3);
  EXPECT_EQ(s.atMover.reports, Reports{"enter:Volume"});
  EXPECT_FALSE(s.volume.activeSelf());
  EXPECT_TRUE(s.world.log().Entries().empty());
}

TEST(Trigger, OverlappingBoundsWithoutContactIsNoEntry) {
  PassScene s;
  // A thin slab turned 45 degrees about Y lies along its bounding box's diagonal. The hull glides
  // parallel to it, 1.2 m to the side: through the bounding box, 0.8 m clear of the slab.
  s.volumeBox.size = {0.2f, 2, 6};
  s.volume.transform().SetLocalEulerAngles({0, 45, 0});
  s.hullBox.size = {0.4f, 0.4f, 0.4f};
  s.mover.transform().localPosition = {0.85f - 10, 0, -0.85f - 10};
  s.body.SetVelocity({5, 0, 5});
  s.world.RunFor(4);
  EXPECT_NEAR(s.mover.transform().localPosition.get().x, 0.85f + 10, 0.1f);
  EXPECT_TRUE(s.atVolume.reports.empty());
}

TEST(Trigger, StaticTriggersDoNotSeeStaticColliders) {
  PassScene s;
  // A s.volume lying in the road: the road is not "in" it; the s.body still is.
  Object& road = s.world.Create("Road");
  road.transform().localPosition = {0, -1.2f, 0};
  s.world.Add<BoxCollider>(road).size = {4, 1, 4};
  s.world.RunFor(3);
  EXPECT_EQ(s.atVolume.reports, (Reports{"enter:Hull", "exit:Hull"}));
}

TEST(Trigger, ATriggerMovedByGameCodeReportsWhereItIsNow) {
  PassScene s;
  s.body.SetVelocity({0, 0, 0});
  s.mover.transform().localPosition = {20, 0, 0};
  s.world.RunFor(0.5);
  EXPECT_TRUE(s.atVolume.reports.empty());
  s.volume.transform().localPosition = {20, 0, 0};
  s.world.RunFor(0.1);
  EXPECT_EQ(s.atVolume.reports, Reports{"enter:Hull"});
}

// Game code walks one of the two a few centimetres a frame past the other: a pedestrian's trigger
// past a body at rest, or a traffic car (a kinematic body) through a trigger at rest. It enters
// where the boxes meet and leaves where they part, not early or late by the room the broadphase
// may give a moving trigger or kinematic body.
TEST(Trigger, WalkedInSmallStepsEntersAndLeavesWhereTheBoxesMeet) {
  enum class Walked { Trigger, KinematicBody };
  for (const Walked walked : {Walked::Trigger, Walked::KinematicBody}) {
    SCOPED_TRACE(walked == Walked::Trigger ? "trigger" : "kinematic body");
    PassScene s;
    s.body.SetVelocity({0, 0, 0});
    s.body.isKinematic = walked == Walked::KinematicBody;
    s.mover.transform().localPosition = {0, 0, 0};  // the hull's 1 m box around the origin
    Object& moved = walked == Walked::Trigger ? s.volume : s.mover;
    const float sign = walked == Walked::Trigger ? 1.0f : -1.0f;  // x of the volume from the hull
    float enteredAt = 100, leftAt = 100;
    s.atVolume.onEnter = [&](engine::Collider&) {
      enteredAt = sign * moved.transform().localPosition.get().x;
    };
    for (float x = 4; x > -4; x -= 0.03f) {
      moved.transform().localPosition = {sign * x, 0, 0};
      s.world.Frames(1);
      if (leftAt == 100 && s.atVolume.reports.size() == 2) leftAt = x;
    }
    EXPECT_EQ(s.atVolume.reports, (Reports{"enter:Hull", "exit:Hull"}));
    // The boxes (half sizes 1 and 0.5) meet at |x| = 1.5; contacts reach a few centimetres out.
    EXPECT_NEAR(enteredAt, 1.5f, 0.1f);
    EXPECT_NEAR(leftAt, -1.5f, 0.1f);
  }
}

// The same with a turn: a long box (20 m) turned in place a degree and a half a frame sweeps its
// end past a 1 m box 8 m to the side, a trigger turned past a body at rest or a kinematic body
// turned past a trigger. Its ends reach far beyond the room the broadphase gives it while its
// origin stays put.
TEST(Trigger, TurnedInSmallStepsEntersAndLeavesWhereTheBoxesMeet) {
  enum class Turned { Trigger, KinematicBody };
  for (const Turned turned : {Turned::Trigger, Turned::KinematicBody}) {
    SCOPED_TRACE(turned == Turned::Trigger ? "trigger" : "kinematic body");
    PassScene s;
    s.body.SetVelocity({0, 0, 0});
    s.body.isKinematic = turned == Turned::KinematicBody;
    const bool trigger = turned == Turned::Trigger;
    Object& long_ = trigger ? s.volume : s.mover;
    Object& square = trigger ? s.mover : s.volume;
    (trigger ? s.volumeBox : s.hullBox).size = {0.4f, 0.4f, 20};
    (trigger ? s.hullBox : s.volumeBox).size = {1, 1, 1};
    long_.transform().localPosition = {0, 0, 0};
    square.transform().localPosition = {8, 0, 0};
    float angle = 0, enteredAt = 0, leftAt = 0;
    s.atVolume.onEnter = [&](engine::Collider&) { enteredAt = angle; };
    for (; angle < 120; angle += 1.5f) {
      long_.transform().SetLocalEulerAngles({0, angle, 0});
      s.world.Frames(1);
      if (leftAt == 0 && s.atVolume.reports.size() == 2) leftAt = angle;
    }
    EXPECT_EQ(s.atVolume.reports, (Reports{"enter:Hull", "exit:Hull"}));
    // The long box's side (0.2 m from its axis) meets the near corner of the square one at 84.7
    // degrees and leaves the far corner at 95.3.
    EXPECT_NEAR(enteredAt, 84.7f, 2.0f);
    EXPECT_NEAR(leftAt, 95.3f, 2.0f);
  }
}

// A trigger and a collider that rest together for seconds keep touching without a new report
// (a dynamic body falls asleep meanwhile), and whatever parts them afterwards is seen when their
// boxes part, though their bounds in the broadphase may still meet: game code moving the trigger
// or a kinematic body a little, the body woken into slow motion; bringing them together again
// enters again at once. The same with a trigger that rides a kinematic body at rest on a static
// collider (a street light's volume on a kerb), the kerb moved away and back.
TEST(Trigger, APairAtRestForLongPartsAndMeetsAgainWhenTheBoxesDo) {
  struct Case {
    const char* name;
    bool kinematic;  // the mover's body
    bool onKerb;     // the volume rides a kinematic body; the other side is a static "Kerb"
    std::function<void(PassScene&, Object&)> part, meet;  // the scene, the kerb
    double partsAfter;                                    // s: when the boxes part
  };
  auto moveVolume = [](float x) {
    return [x](PassScene& s, Object&) { s.volume.transform().localPosition = {x, 0, 0}; };
  };
  auto moveMover = [](float x) {
    return [x](PassScene& s, Object&) { s.mover.transform().localPosition = {x, 0, 0}; };
  };
  auto moveKerb = [](float y) {
    return [y](PassScene&, Object& kerb) { kerb.transform().localPosition = {0, y, 0}; };
  };
  // The boxes (half sizes 1 and 0.5) part at 1.5 m; the kerb's top is 0.3 m into the volume.
  const Case cases[] = {
      {"the trigger moved", false, false, moveVolume(1.7f), moveVolume(0), 0},
      {"a kinematic body moved", true, false, moveMover(-1.7f), moveMover(0), 0},
      {"the body woken into motion", false, false,
       [](PassScene& s, Object&) {
         s.body.SetVelocity({2, 0, 0});
       },
       [](PassScene& s, Object&) {
         s.body.SetVelocity({0, 0, 0});
         s.mover.transform().localPosition = {0, 0, 0};
       },
       0.75},
      {"the kerb under a kinematic trigger moved", false, true, moveKerb(-1.7f), moveKerb(-1.2f),
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PassScene s;
    s.body.SetVelocity({0, 0, 0});
    s.body.isKinematic = c.kinematic;
    s.mover.transform().localPosition = {0, 0, 0};
    Object& kerb = s.world.Create("Kerb");
    kerb.transform().localPosition = {30, 0, 0};
    s.world.Add<BoxCollider>(kerb).size = {4, 1, 4};
    if (c.onKerb) {
      s.mover.transform().localPosition = {-30, 0, 0};
      moveKerb(-1.2f)(s, kerb);
      s.world.Add<Rigidbody>(s.volume).isKinematic = true;
    }
    const std::string other = c.onKerb ? "Kerb" : "Hull";
    Reports heard = {"enter:" + other};
    s.world.RunFor(3);
    ASSERT_EQ(s.atVolume.reports, heard);
    c.part(s, kerb);
    const double parted = engine::Time::time;
    heard.push_back("exit:" + other);
    ASSERT_TRUE(s.world.RunUntil([&] { return s.atVolume.reports == heard; }, 2));
    EXPECT_NEAR(engine::Time::time - parted, c.partsAfter, 0.05);
    s.world.RunFor(3);
    c.meet(s, kerb);
    heard.push_back("enter:" + other);
    s.world.RunFor(0.05);
    EXPECT_EQ(s.atVolume.reports, heard);
  }
}

}  // namespace
}  // namespace physics_test
