// One whole level of mode 2 (level 3) on a fixture scene loaded through the scene loader, played
// as a player would: the opening cut scene, the objective panel, the engine button, a checkpoint
// and the mid-route cut scene, "Pickup" with boarding, "Drop" with alighting, and the complete
// panel with the payment. The timeline follows the road of one level.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/Menu_Manager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/OnScreenInput.h"
#include "support/RouteScene.h"
#include "support/World.h"

namespace {

using engine::Object;
using engine::Time;
using testing_support::Timeline;
using testing_support::World;

struct PlayedLevel {
  PlayedLevel() {
    Menu_Manager::mode = 2;
    Menu_Manager::levelNo = 3;
    Menu_Manager::carNumber = 1;
    w.store().SetInt("levels1", 3);  // level 3 is the furthest open level of the mode
    w.UseContent(BUSGAME_SOURCE_DIR "/tests/gameplay/fixtures");
    w.LoadScene("Bus_GameScene");
    Watch("shot", [this] { return Shown("/CutScenes/OpeningShot"); });
    Watch("black", [this] { return Shown("/Canvas/BlackImage"); });
    Watch("objective", [this] { return Shown("/Canvas/ObjectivePanel"); });
    Watch("engine button", [this] { return Shown("/Canvas/EngineButton"); });
    Watch("controls shown", [this] { return Shown("/Canvas/ControlBtns"); });
    Watch("controls enabled", [this] {
      return Flag(At("/GameManager").GetComponent<engine::OnScreenInput>()->enabled());
    });
    Watch("frozen",
          [this] { return Flag(At("/Bus").GetComponent<engine::Rigidbody>()->isKinematic); });
    Watch("engine",
          [this] { return Flag(At("/Bus").GetComponent<engine::CarController>()->engineRunning); });
    Watch("driving camera", [this] {
      return Flag(At("/CameraRig/Pivot/DrivingCamera").GetComponent<engine::Camera>()->enabled());
    });
    Watch("checkpoint", [this] { return Shown("/Route/CheckPoint"); });
    Watch("checkpoint effects", [this] {
      int copies = 0;  // spawned copies of the template are roots
      for (Object* root : w.engine().roots())
        if (root->name().rfind("CheckPointEffect", 0) == 0) ++copies;
      return std::to_string(copies);
    });
    Watch("mid shot", [this] { return Shown("/Route/MidCutScene/MidShot"); });
    Watch("message 6", [this] { return Shown("/Canvas/Messages/Message6"); });
    Watch("boarding camera", [this] { return Shown("/BoardingCamera"); });
    Watch("alighting camera", [this] { return Shown("/AlightingCamera"); });
    Watch("door button", [this] { return Shown("/Canvas/DoorButton"); });
    Watch("door",
          [this] { return At("/Bus/Door").GetComponent<engine::Animator>()->GetCurrentState(); });
    Watch("group", [this] { return Flag(Group().activeInHierarchy()); });
    Watch("waiting", [this] { return Shown("/Stops/Waiting7"); });
    for (int i = 0; i < 4; ++i) {
      Watch("passenger " + std::to_string(i), [this, i] {
        return Group().GetChild(i).GetComponent<engine::Animator>()->GetCurrentState();
      });
    }
    Watch("complete panel", [this] { return Shown("/Canvas/LevelCompletePanel"); });
    Watch("fail panel", [this] { return Shown("/Canvas/LevelFailPanel"); });
  }

  Object& At(const std::string& path) {
    Object* o = w.engine().FindPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // The boarding group; once seated it rides with the bus.
  Object& Group() {
    Object* o = w.engine().FindPath("/Stops/Group7");
    return o ? *o : At("/Bus/Group7");
  }
  static std::string Flag(bool on) { return on ? "1" : "0"; }
  std::string Shown(const std::string& path) { return Flag(At(path).activeInHierarchy()); }
  void Watch(const std::string& name, std::function<std::string()> probe) {
    timeline.Watch(name, std::move(probe));
  }
  engine::Button& ButtonAt(const std::string& path) {
    return *At(path).GetComponent<engine::Button>();
  }
  // Frames until `what` has happened after game time `after` (default: now), sampling the
  // timeline each frame; its game time.
  double Until(const std::string& what, double maxSeconds = 60, double after = -1) {
    const double end = Time::time + maxSeconds;
    if (after < 0) after = Time::time;
    while (timeline.FirstTime(what, after) < 0) {
      if (Time::time >= end) {
        ADD_FAILURE() << "no " << what << " within " << maxSeconds << " s";
        return -1;
      }
      w.Frames(1);
      timeline.Sample();
    }
    return timeline.FirstTime(what, after);
  }
  void Run(double seconds) {
    const double end = Time::time + seconds;
    while (Time::time < end - 1e-9) {
      w.Frames(1);
      timeline.Sample();
    }
  }
  // Everything that changed in the frame at game time t.
  std::vector<std::string> At(double t) const { return timeline.At(t, w.step()); }

  World w;
  Timeline timeline;
};

// Every one of `whats` changed in the frame at game time t.
testing::AssertionResult InFrame(const PlayedLevel& l, double t,
                                 std::initializer_list<std::string> whats) {
  const std::vector<std::string> seen = l.At(t);
  for (const std::string& what : whats)
    if (std::find(seen.begin(), seen.end(), what) == seen.end())
      return testing::AssertionFailure() << "no " << what << " at t=" << t;
  return testing::AssertionSuccess();
}

TEST(WholeLevel, Mode2Level3FromTheOpeningCutSceneToThePaidCompletion) {
  PlayedLevel l;
  const double step = l.w.step();

  // 1. The opening cut scene: 15 s, 2 s of black, then the objective panel.
  const double start = l.Until("shot=1");
  EXPECT_NEAR(l.Until("black=1") - start, 15, 1e-6);
  const double objective = l.Until("objective=1");
  EXPECT_NEAR(objective - start, 17, 1e-6);
  EXPECT_TRUE(InFrame(l, objective, {"black=0", "shot=0", "driving camera=1"}));

  // 2. The player reads the typed instruction and closes the panel: the bus is held and the
  // engine button shows; the engine button hands the bus over.
  l.Run(4);
  EXPECT_EQ(l.At("/Canvas/ObjectivePanel/Instruction").GetComponent<engine::Text>()->text,
            " Pick up the passengers at the mall stop and drop them at the station.");
  l.ButtonAt("/Canvas/ObjectivePanel/CloseButton").Click();
  l.Run(step);
  const double closed = l.timeline.FirstTime("objective=0", objective);
  EXPECT_TRUE(InFrame(l, closed, {"frozen=1", "engine button=1"}));
  l.Run(1);
  l.ButtonAt("/Canvas/EngineButton").Click();
  l.Run(step);
  const double handedOver = l.timeline.FirstTime("controls enabled=1", closed);
  EXPECT_TRUE(InFrame(l, handedOver, {"controls shown=1", "frozen=0"}));

  // 3. Driving: a checkpoint, then the mid-route cut scene with message 6 for 10 s.
  l.ButtonAt("/Canvas/ControlBtns/GasPedal").Press();
  EXPECT_TRUE(InFrame(l, l.Until("checkpoint=0", 30), {"checkpoint effects=1"}));
  const double mid = l.Until("mid shot=1", 30) - 2;
  EXPECT_TRUE(InFrame(l, mid, {"frozen=1", "controls shown=0", "black=1"}));
  EXPECT_TRUE(InFrame(l, mid + 2, {"black=0", "message 6=1", "driving camera=0"}));
  EXPECT_NEAR(l.Until("message 6=0") - mid, 12, 1e-6);
  EXPECT_TRUE(InFrame(l, mid + 12, {"black=1"}));
  EXPECT_NEAR(l.Until("mid shot=0") - mid, 14, 1e-6);
  EXPECT_TRUE(
      InFrame(l, mid + 14, {"black=0", "driving camera=1", "controls shown=1", "frozen=0"}));
  EXPECT_FALSE(l.ButtonAt("/Canvas/ControlBtns/GasPedal").isPressed()) << "hiding ended the hold";
  l.ButtonAt("/Canvas/ControlBtns/GasPedal").Press();  // the player accelerates again

  // 4. "Pickup": the bus stops, its engine off; the door button 1 s later. The first press
  // boards the group; 5 s after the first passenger sits, driving comes back.
  const double pickup = l.Until("boarding camera=1", 40);
  EXPECT_TRUE(
      InFrame(l, pickup, {"frozen=1", "engine=0", "controls enabled=0", "driving camera=0"}));
  EXPECT_NEAR(l.Until("door button=1") - pickup, 1, 1e-6);
  l.ButtonAt("/Canvas/ControlBtns/GasPedal").Release();
  l.ButtonAt("/Canvas/DoorButton").Click();
  l.Run(step);
  const double boarding = l.timeline.FirstTime("group=1", pickup);
  EXPECT_TRUE(InFrame(l, boarding, {"door button=0", "door=DoorOpen", "waiting=0"}));
  double firstSat = 1e9;
  for (int i = 0; i < 4; ++i)
    firstSat = std::min(firstSat, l.Until("passenger " + std::to_string(i) + "=Sit", 15, boarding));
  const double back = l.Until("frozen=0", 10, boarding);
  EXPECT_NEAR(back - firstSat, 5, step + 1e-6);
  EXPECT_TRUE(InFrame(l, back,
                      {"engine=1", "controls shown=1", "controls enabled=1", "driving camera=1",
                       "boarding camera=0"}));

  // 5. "Drop": the bus stops and the door button shows at once; the second press sends the
  // passengers out; the first to arrive completes the level.
  l.ButtonAt("/Canvas/ControlBtns/GasPedal").Press();
  const double drop = l.Until("alighting camera=1", 40);
  EXPECT_TRUE(InFrame(l, drop, {"door button=1", "frozen=1", "engine=0", "controls shown=0"}));
  l.ButtonAt("/Canvas/ControlBtns/GasPedal").Release();
  l.Run(1);
  l.ButtonAt("/Canvas/DoorButton").Click();
  const double alighting = Time::time;
  double firstOff = 1e9;
  for (int i = 0; i < 4; ++i)
    firstOff =
        std::min(firstOff, l.Until("passenger " + std::to_string(i) + "=Idle", 15, alighting));

  // 6. One frame after the arrival the level is complete; one frame later the panel shows and
  // the unlock rule pays.
  EXPECT_NEAR(l.timeline.FirstTime("controls enabled=0", firstOff) - firstOff, step, 1e-6);
  EXPECT_NEAR(l.timeline.FirstTime("complete panel=1", firstOff) - firstOff, 2 * step, 1e-6);
  l.Run(2.5);
  EXPECT_EQ(l.w.store().GetInt("coins"), 1500);
  EXPECT_EQ(l.w.store().GetInt("levels1"), 4);
  EXPECT_EQ(l.At("/Canvas/LevelCompletePanel/TotalCoins").GetComponent<engine::Text>()->text,
            "2,000");
  EXPECT_LT(l.timeline.FirstTime("fail panel=1"), 0);
  EXPECT_TRUE(l.w.log().Contains("Mode 2"));
  EXPECT_EQ(l.w.log().Count("error: "), 0) << l.w.log().Lines().front();
}

}  // namespace
