// The bus controller's route volumes on a small gameplay scene: the bus is moved into each
// tagged trigger volume and the physics reports the entry; the timeline shows what changed in
// the entry frame, when the branch's wait ends, and what the volume is left as.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "gameplay/GameManagr_ForBus.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Dashboard.h"
#include "route/Bus_ContollerScript.h"
#include "support/RouteScene.h"
#include "support/World.h"

namespace {

using engine::Object;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;
using testing_support::RouteScene;
using testing_support::World;

using Changes = std::vector<std::string>;

// Builds the volume of a row in front of the bus.
using MakeVolume = std::function<Object&(RouteScene&)>;

Object& Plain(RouteScene& s, const std::string& tag) {
  return s.AddVolume(tag, {0, 0, 30});
}
Object& Stop(RouteScene& s, const std::string& tag) {
  return s.AddStop(tag, {0, 0, 30}, {4, 0, 36}, 90);
}

struct Row {
  const char* tag;
  int mode, level;
  MakeVolume make;
  Changes atOnce;      // in the frame of the entry
  double wait;         // seconds until the branch goes on; 0 when it does not wait
  Changes afterWait;   // in the frame the wait ends
  Changes frameLater;  // one frame after that (a result panel)
  bool volumeActive;   // afterwards
  bool colliderOn;
  bool boarded = false;  // the door opened for boarding before the entry
};

// The changes every stop makes to the bus: snapped to the marker, frozen, engine off.
Changes WithStop(Changes c) {
  c.insert(c.end(), {"at marker=1", "frozen=1", "engine=0", "volume=0"});
  return c;
}

const Changes kControlDisable = {"controls enabled=0", "dashboard=0", "controls shown=0"};

Changes Join(Changes a, const Changes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<Row> Rows() {
  auto plain = [](const char* tag) {
    return [tag](RouteScene& s) -> Object& { return Plain(s, tag); };
  };
  auto stop = [](const char* tag) {
    return [tag](RouteScene& s) -> Object& { return Stop(s, tag); };
  };
  return {
      {"CheckPoint",
       2,
       3,
       plain("CheckPoint"),
       {"volume=0", "checkpoint effects=1"},
       0,
       {},
       {},
       false,
       true},
      // Mode 3 level 3 has no cut-scene steps: the finishing steps follow the first 2 s at once,
      // so the driving camera goes off and on again within that frame.
      {"MidCutScene",
       3,
       3,
       [](RouteScene& s) -> Object& {
         return s.AddCutScene({0, 0, 30});
       },
       {"collider=0", "frozen=1", "controls shown=0", "black=1"},
       2,
       {"black=0", "controls shown=1", "frozen=0"},
       {},
       true,
       false},
      {"Zoo_Door",
       2,
       3,
       [](RouteScene& s) -> Object& {
         return s.AddGate({0, 0, 30});
       },
       {"gate=ZooDoorOpen #1"},
       0,
       {},
       {},
       true,
       true},
      {"Comfortable",
       2,
       3,
       plain("Comfortable"),
       {"ComfortbleVoice=1", "volume=0"},
       0,
       {},
       {},
       false,
       true},
      {"SeatBelt",
       2,
       3,
       plain("SeatBelt"),
       {"SeatbeltVoice=1", "volume=0"},
       0,
       {},
       {},
       false,
       true},
      {"PilotVoice",
       2,
       3,
       plain("PilotVoice"),
       {"PilotMsgVoice=1", "volume=0"},
       0,
       {},
       {},
       false,
       true},
      {"StreetLight",
       2,
       3,
       [](RouteScene& s) -> Object& {
         return s.AddStreetLight({0, 0, 30});
       },
       {"Hit_Sound=1", "hit effects=1", "collider=0", "light convex=1", "light falls=1"},
       5,
       {"volume=0"},
       {},
       false,
       false},
      {"Pickup",
       2,
       3,
       stop("Pickup"),
       WithStop(Join({"music=0.00", "BusArrivedMessage=1", "boarding camera=1", "driving camera=0"},
                     kControlDisable)),
       1,
       {"door button=1"},
       {},
       false,
       true},
      {"Drop",
       2,
       3,
       stop("Drop"),
       WithStop({"music=0.00", "AskingServicesMessage=1", "alighting camera=1", "controls shown=0",
                 "driving camera=0", "door button=1"}),
       0,
       {},
       {},
       false,
       true,
       true},
      // A bus that drove past the pickup drives on through the drop-off stop, which stays.
      {"Drop with nobody aboard", 2, 3, stop("Drop"), {}, 0, {}, {}, true, true},
      {"Complete___",
       2,
       3,
       stop("Complete___"),
       WithStop({"music=0.00", "alighting camera=1", "controls shown=0", "driving camera=0"}),
       3,
       {"controls enabled=0", "driving camera=1"},
       {"complete panel=1"},
       false,
       true},
      {"hurdle",
       2,
       3,
       plain("hurdle"),
       {"dashboard=0", "controls shown=0", "frozen=1"},
       2.5,
       {"controls enabled=0"},
       {"fail panel=1"},
       true,
       true},
      {"Passenger",
       2,
       3,
       stop("Passenger"),
       WithStop(Join(
           {"BusArrivedMessage=1", "boarding camera=1", "driving camera=0", "door=DoorOpen #1"},
           kControlDisable)),
       3,
       {},
       {},
       false,
       true},
      {"Passenger in level 4",
       2,
       4,
       stop("Passenger"),
       WithStop(Join({"BusArrivedMessage=1", "boarding camera=1", "driving camera=0",
                      "door=DoorOpen #1", "standing group=0", "boarding group=1"},
                     kControlDisable)),
       3,
       {},
       {},
       false,
       true},
      {"an animation state is not a tag", 2, 3, plain("DoorOpen"), {}, 0, {}, {}, true, true},
      {"an untagged volume", 2, 3, plain("Untagged"), {}, 0, {}, {}, true, true},
  };
}

TEST(RouteEvents, EachTagOnItsTimeline) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.tag);
    World world;
    RouteScene scene(world, row.mode, row.level);
    scene.Start();
    Object& volume = row.make(scene);
    scene.WatchCommon();
    scene.WatchVolume(volume);
    const double step = world.step();
    if (row.boarded) GameManagr_ForBus::DoorBtnPressCounter = 1;

    const double t0 = scene.DriveInto(volume);
    EXPECT_THAT(scene.timeline.At(t0, step), UnorderedElementsAreArray(row.atOnce));
    double last = t0;
    if (row.wait > 0) {
      scene.RunFor(row.wait + 2 * step);
      EXPECT_THAT(scene.timeline.Between(t0 + step / 2, t0 + row.wait - step / 2), IsEmpty());
      EXPECT_THAT(scene.timeline.At(t0 + row.wait, step), UnorderedElementsAreArray(row.afterWait));
      EXPECT_THAT(scene.timeline.At(t0 + row.wait + step, step),
                  UnorderedElementsAreArray(row.frameLater));
      last = t0 + row.wait + step;
    }
    scene.RunFor(3.0);
    EXPECT_THAT(scene.timeline.Between(last + step / 2, engine::Time::time), IsEmpty());
    EXPECT_EQ(volume.activeSelf(), row.volumeActive);
    EXPECT_EQ(volume.GetComponent<engine::BoxCollider>()->enabled(), row.colliderOn);
    EXPECT_FALSE(world.log().Contains("error: "));
  }
}

// A missing scene reference ends the branch at that step: the steps before it stay done, the
// ones after it are not done. A stop without its marker fails at the snap.
TEST(RouteEvents, AStopWithoutMarkerEndsAtTheSnap) {
  struct Case {
    const char* tag;
    Changes atOnce;
  };
  const Case cases[] = {
      {"Pickup",
       Join({"music=0.00", "BusArrivedMessage=1", "boarding camera=1", "driving camera=0"},
            kControlDisable)},
      {"Drop",
       {"music=0.00", "AskingServicesMessage=1", "alighting camera=1", "controls shown=0",
        "driving camera=0", "door button=1"}},
      {"Complete___", {"music=0.00", "alighting camera=1", "controls shown=0", "driving camera=0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    World world;
    RouteScene scene(world, 2, 3);
    scene.Start();
    GameManagr_ForBus::DoorBtnPressCounter = 1;  // boarded: the drop-off stop takes the bus
    Object& volume = scene.AddVolume(c.tag, {0, 0, 30});
    scene.WatchCommon();
    scene.WatchVolume(volume);
    const double t0 = scene.DriveInto(volume);
    scene.RunFor(4.0);
    EXPECT_THAT(scene.timeline.At(t0, world.step()), UnorderedElementsAreArray(c.atOnce));
    EXPECT_THAT(scene.timeline.Between(t0 + world.step() / 2, engine::Time::time), IsEmpty());
    EXPECT_EQ(world.log().Count("error: "), 1);
    EXPECT_TRUE(volume.activeSelf());
  }
}

TEST(RouteEvents, EffectsSpawnAboveTheBus) {
  World world;
  RouteScene scene(world, 2, 3);
  scene.Start();
  Object& checkpoint = scene.AddVolume("CheckPoint", {0, 0, 30});
  Object& light = scene.AddStreetLight({0, 0, 60});
  const auto spawnedAt = [&](const std::string& name) {
    for (Object* root : world.engine().roots())
      if (root->name() != name && root->name().rfind(name, 0) == 0)
        return root->transform().position();
    ADD_FAILURE() << "no copy of " << name;
    return glm::vec3(0);
  };
  scene.DriveInto(checkpoint);
  const glm::vec3 atCheckpoint = scene.bus->transform().position();
  scene.DriveInto(light);
  const glm::vec3 atLight = scene.bus->transform().position();
  const float tolerance = 0.05f;  // the bus settles on its springs between the entry and here
  EXPECT_LT(glm::length(spawnedAt("CheckPointEffect") - (atCheckpoint + glm::vec3(0, 2, 0))),
            tolerance);
  EXPECT_LT(glm::length(spawnedAt("HitEffect") - (atLight + glm::vec3(0, 5, 0))), tolerance);
}

// A gate stays and fires on every entry; leaving it closes it one frame after the exit.
TEST(RouteEvents, GateOpensOnEveryEntryAndClosesAFrameAfterTheExit) {
  World world;
  RouteScene scene(world, 2, 3);
  scene.Start();
  Object& gate = scene.AddGate({0, 0, 30});
  scene.WatchVolume(gate);
  const double step = world.step();

  const double firstEntry = scene.DriveInto(gate);
  const double exit = scene.DriveOutOf(gate);
  scene.Frames(2);
  const double secondEntry = scene.DriveInto(gate);
  scene.Frames(2);

  EXPECT_THAT(scene.timeline.At(firstEntry, step), testing::ElementsAre("gate=ZooDoorOpen #1"));
  EXPECT_THAT(scene.timeline.At(exit, step), IsEmpty());
  EXPECT_THAT(scene.timeline.At(exit + step, step), testing::ElementsAre("gate=ZooDoorClose #2"));
  EXPECT_THAT(scene.timeline.At(secondEntry, step), testing::ElementsAre("gate=ZooDoorOpen #3"));
  EXPECT_TRUE(gate.activeSelf());
}

// An obstacle stays: every entry stops the bus and fails the level again.
TEST(RouteEvents, HurdleFiresOnEveryEntry) {
  World world;
  RouteScene scene(world, 2, 3);
  scene.Start();
  Object& hurdle = scene.AddVolume("hurdle", {0, 0, 30});
  scene.DriveInto(hurdle);
  scene.RunFor(3.0);
  ASSERT_TRUE(scene.level->levelFailPanel->activeSelf());

  scene.level->levelFailPanel->SetActive(false);
  scene.dashboard->SetEnabled(true);
  scene.body->isKinematic = false;
  scene.DriveOutOf(hurdle);
  scene.DriveInto(hurdle);
  EXPECT_FALSE(scene.dashboard->enabled());
  EXPECT_TRUE(scene.body->isKinematic);
  scene.RunFor(3.0);
  EXPECT_TRUE(scene.level->levelFailPanel->activeSelf());
}

// The pause deactivates the bus, which carries the bus controller; its route sequences run on the
// level flow controller, so a pause and resume keep the stop's 1-s wait and the light's 5-s wait.
TEST(RouteEvents, PauseKeepsTheWaitingSequencesOfAControllerOnTheBus) {
  World world;
  RouteScene scene(world, 2, 3);
  scene.Start();
  Object& light = scene.AddStreetLight({0, 0, 30});
  Object& stop = scene.AddStop("Pickup", {0, 0, 60}, {0, 0, 62}, 0);
  scene.DriveInto(light);
  scene.DriveInto(stop);
  const int running = scene.level->runningSequences();
  ASSERT_GE(running, 2);

  scene.level->Pause();
  scene.RunFor(0.5);
  EXPECT_FALSE(scene.bus->activeSelf());
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(scene.level->runningSequences(), running);
  scene.level->Resume();
  scene.RunFor(6.0);

  EXPECT_TRUE(scene.bus->activeSelf());
  EXPECT_TRUE(scene.level->DoorButton->activeSelf());  // the stop's 1-s wait ended
  EXPECT_FALSE(light.activeSelf());                    // and the light's 5-s wait
}

TEST(RouteEvents, StartUpPublishesTheController) {
  World world;
  RouteScene scene(world, 2, 3);
  EXPECT_EQ(Bus_ContollerScript::Instance.get(), nullptr);
  scene.Start();
  EXPECT_EQ(Bus_ContollerScript::Instance.get(), scene.controller);
}

}  // namespace
