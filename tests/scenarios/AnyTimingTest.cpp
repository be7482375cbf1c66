// The real gameplay scene played at untidy moments, as a careless player would: controls held
// into a mid-route cut scene, pauses in the frames around a trigger volume or a result panel,
// double taps on the result panel's buttons, a late passenger completing the level after Next, a
// direct start of a level the save has not opened, the time limit running out at the finish,
// the cockpit's pause on a result panel and the first frames before the opening cut scene.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "app/LevelPilot.h"
#include "app/SceneSearch.h"
#include "frontend/Menu_Manager.h"
#include "gameplay/Bus_Load.h"
#include "gameplay/GameManagr_ForBus.h"
#include "gameplay/TimerTest.h"
#include "platform/app/Application.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/OnScreenInput.h"
#include "route/Bus_ContollerScript.h"
#include "scenarios/AtTheWheel.h"
#include "scenarios/GameScene.h"
#include "support/World.h"

namespace {

using engine::Object;
using scenarios::AtTheWheel;
using testing_support::World;

GameManagr_ForBus& Game() {
  return *GameManagr_ForBus::Instance;
}

Object& Bus() {
  return *Bus_ContollerScript::Instance->Player;
}

engine::Rigidbody& BusBody() {
  return Bus().RequireComponent<engine::Rigidbody>();
}

engine::OnScreenInput& Input() {
  return Game().gameObject().RequireComponent<engine::OnScreenInput>();
}

int ModalPanels() {
  GameManagr_ForBus& g = Game();
  return int(g.pausePanel->activeSelf()) + int(g.levelCompletePanel->activeSelf()) +
         int(g.levelFailPanel->activeSelf());
}

// Pedals and arrows held into a mid-route cut scene and let go during it: the hold ends when
// the controls hide, so afterwards nothing drives the bus.
TEST(HeldControls, EndWhenAMidRouteCutSceneHidesThem) {
  struct Case {
    const char* op;
    bool arrows;  // the arrow-button scheme
    std::function<bool()> held;
  };
  const Case cases[] = {
      {"GasDown", false, [] { return Input().gasHeld(); }},
      {"BrakeDown", false, [] { return Input().brakeHeld(); }},
      {"LeftDown", true, [] { return Input().leftHeld(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    AtTheWheel level(2, 4);  // its cut scene: 4 s of black screen
    if (c.arrows) {
      Game().Buttons_Arrow();
      level.world.Frames(1);  // the arrow buttons show from the next frame
    }
    engine::Button& control = level.ControlButton(c.op);
    control.Press();
    ASSERT_TRUE(c.held());
    level.PutInto(level.Volume("MidCutScene"));
    ASSERT_TRUE(level.world.RunUntil([] { return Game().BlackImage->activeSelf(); }, 2));
    EXPECT_FALSE(c.held()) << "the hidden control still drives the bus";
    level.world.RunFor(1);
    control.Release();  // the finger lifts during the scene
    ASSERT_TRUE(level.world.RunUntil([] { return Game().ControlBtns->activeSelf(); }, 10));
    level.world.RunFor(3);
    const auto& car = Bus().RequireComponent<engine::CarController>();
    EXPECT_FALSE(c.held());
    EXPECT_EQ(car.throttle, 0.0f);
    EXPECT_EQ(car.steer, 0.0f);
    EXPECT_LT(glm::length(BusBody().velocity()), 1.0f) << "the bus drives off by itself";
  }
}

// What the player sees and can do, compared between a run with a pause and one without.
struct Seen {
  bool doorButton, controls, black, frozen, complete, failed, volume, input;
  std::string camera;
  std::string coins;  // the complete panel's counter
  bool operator==(const Seen&) const = default;
};
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "door " << s.doorButton << " controls " << s.controls << " black " << s.black << " frozen "
      << s.frozen << " complete " << s.complete << " failed " << s.failed << " volume " << s.volume
      << " input " << s.input << " camera " << s.camera << " coins " << s.coins;
}

Seen Look(const Object* volume) {
  GameManagr_ForBus& g = Game();
  const engine::Camera* camera = engine::Camera::Active();
  return Seen{g.DoorButton->activeSelf(),
              g.ControlBtns->activeSelf(),
              g.BlackImage->activeSelf(),
              BusBody().isKinematic,
              g.levelCompletePanel->activeSelf(),
              g.levelFailPanel->activeSelf(),
              volume && volume->activeSelf(),
              Input().enabled(),
              camera ? camera->gameObject().path() : "none",
              g.Total_Coins->text};
}

engine::Button& DoorButton() {
  engine::Button* door = FindButton(*Game().DoorButton, "DoorOpen");
  EXPECT_NE(door, nullptr);
  return *door;
}

enum class Anchor { Entry, Panel };
struct PauseCase {
  const char* what;
  int mode, level;
  const char* tag;  // nullptr: no volume, the bus turns (full left lock under throttle)
  Anchor anchor;
  int frame;               // the frame of the Pause press, relative to the entry's or the panel's
  double seconds;          // from the entry to the comparison
  bool focusLoss = false;  // the window loses the focus instead (and gets it back)
  double pauseSeconds = 0.5;
  bool boarded = false;  // the passengers boarded at the level's pickup before the entry
  int doorAt = -1;       // the frame (from the entry's) of a tap on the door button, if any
};
void PrintTo(const PauseCase& c, std::ostream* os) {
  *os << c.what;
}

// The bus's heading, degrees about the vertical.
float Heading() {
  const glm::vec3 f = Bus().transform().forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// One run of a case: after every frame what shows and the bus's heading; the frame at which a
// result panel first showed, the last frame the bus moved in before the pause took it out of the
// world and the first frame played after the resume (-1: none).
struct Played {
  std::vector<Seen> seen;
  std::vector<float> heading;
  int panelFrame = -1, outFrame = -1, resumeFrame = -1;
};

// From the frame the bus is put into the volume (or, turning, two seconds into the turn),
// `seconds` of play; pausing for `pauseSeconds` at frame `pauseAt` (counted from that frame;
// none when nullptr), resuming, and checking that at most one modal panel shows in every frame.
Played PlayThrough(const PauseCase& c, const int* pauseAt) {
  AtTheWheel level(c.mode, c.level);
  if (c.boarded) level.Board();
  Object* volume = c.tag ? &level.Volume(c.tag) : nullptr;
  if (!volume) {  // the pedal and the arrow stay held through the pause
    Game().Buttons_Arrow();
    level.world.Frames(1);  // the arrow buttons show from the next frame
    BusBody().isKinematic = false;
    engine::Input::FeedKey(engine::Key::UpArrow, true);
    engine::Input::FeedKey(engine::Key::LeftArrow, true);
    level.world.RunFor(2);
  }
  const double end = engine::Time::time + c.seconds;
  Played run;
  bool paused = false;
  double resumeAt = 0;
  // A press before the entry (frame -1) comes before the bus is put into the volume.
  bool putInto = false;
  for (int frame = pauseAt && *pauseAt < 0 ? *pauseAt : 0; engine::Time::time < end - 1e-9;
       ++frame) {
    if (pauseAt && frame == *pauseAt) {
      if (c.focusLoss)
        engine::Application::SetFocused(false);
      else
        Game().Pause();
      paused = true;
      resumeAt = engine::Time::time + c.pauseSeconds;
    }
    if (frame >= 0 && !putInto) {
      if (volume) level.PutInto(*volume);
      putInto = true;
    }
    if (frame < 0) continue;
    if (frame == c.doorAt) {
      EXPECT_TRUE(Game().DoorButton->activeSelf()) << "no door button to tap";
      DoorButton().Click();
    }
    level.world.Frames(1);
    run.seen.push_back(Look(volume));
    run.heading.push_back(Heading());
    EXPECT_LE(ModalPanels(), 1) << "frame " << frame;
    if (run.panelFrame < 0 &&
        (Game().levelCompletePanel->activeSelf() || Game().levelFailPanel->activeSelf()))
      run.panelFrame = frame;
    if (run.outFrame < 0 && !Bus().activeSelf()) run.outFrame = frame;
    if (paused && engine::Time::time >= resumeAt - 1e-9) {
      if (c.focusLoss) {
        engine::Application::SetFocused(true);
        EXPECT_TRUE(Game().pausePanel->activeSelf()) << "the focus loss paused";
      }
      if (Game().pausePanel->activeSelf()) Game().Resume();
      paused = false;
      run.resumeFrame = frame + 1;
    }
  }
  engine::Input::FeedKey(engine::Key::UpArrow, false);
  engine::Input::FeedKey(engine::Key::LeftArrow, false);
  return run;
}

class PauseAtAnyMoment : public testing::TestWithParam<PauseCase> {};

// A pause and resume around the moment the bus enters a route volume, or just before the result
// panel, leave the level exactly where it would have been without the pause.
TEST_P(PauseAtAnyMoment, LeavesTheLevelAsWithoutThePause) {
  const PauseCase& c = GetParam();
  const Played without = PlayThrough(c, nullptr);
  int pauseAt = c.frame;
  if (c.anchor == Anchor::Panel) {
    ASSERT_GE(without.panelFrame, 0) << "no result panel without the pause";
    pauseAt += without.panelFrame;
  }
  const Played with = PlayThrough(c, &pauseAt);
  const int resumed = with.resumeFrame;
  ASSERT_GE(resumed, 0) << "the pause never ended";
  ASSERT_EQ(with.seen.size(), without.seen.size());
  // The bus stood still out of the world while paused: from the resume on, it moves as it moved
  // from the moment the pause took it out, those frames later.
  const int late = with.outFrame < 0 ? 0 : resumed - with.outFrame - 1;
  // From the first frame after the resume on, every frame shows what it shows without the pause:
  // a sequence the pause had cut short and the re-entry restarted runs late.
  for (int frame = resumed; frame < static_cast<int>(with.seen.size()); ++frame) {
    const auto at = static_cast<std::size_t>(frame);
    ASSERT_EQ(with.seen[at], without.seen[at]) << "frame " << frame;
    // Within half a degree: about one fixed step's turn, as the 0.02-s steps fall differently
    // into the frames after the pause; a bus that lost its turn is degrees off within a second.
    const float turned = with.heading[at] - without.heading[at - static_cast<std::size_t>(late)];
    ASSERT_NEAR(std::remainder(turned, 360.0f), 0.0f, 0.5f) << "heading, frame " << frame;
  }
}

// Frame 0 of an entry is the frame whose fixed step reports it: a Pause pressed before it
// (frame -1) shows its panel in the frame of the entry, after the entry.
INSTANTIATE_TEST_SUITE_P(
    Volumes, PauseAtAnyMoment,
    testing::Values(
        PauseCase{"PickupBefore", 2, 5, "Pickup", Anchor::Entry, -1, 3},
        PauseCase{"PickupAt", 2, 5, "Pickup", Anchor::Entry, 0, 3},
        PauseCase{"DropAt", 2, 3, "Drop", Anchor::Entry, 0, 10, false, 0.5, true, 60},
        PauseCase{"CompleteAt", 2, 5, "Complete___", Anchor::Entry, 0, 4},
        PauseCase{"CompleteOneBeforeThePanel", 2, 5, "Complete___", Anchor::Panel, -1, 4},
        PauseCase{"HurdleAt", 2, 5, "hurdle", Anchor::Entry, 0, 3.5},
        PauseCase{"MidCutSceneAt", 2, 4, "MidCutScene", Anchor::Entry, 0, 6},
        PauseCase{"StreetLightAt", 2, 5, "StreetLight", Anchor::Entry, 0, 6},
        PauseCase{"StreetLightFallingAt", 2, 5, "StreetLight", Anchor::Entry, 120, 6},
        PauseCase{"FocusLostAtPickup", 2, 5, "Pickup", Anchor::Entry, 0, 3, true},
        PauseCase{"FocusLostAtMidCutScene", 2, 4, "MidCutScene", Anchor::Entry, 0, 6, true},
        PauseCase{"FocusLostAtComplete", 2, 5, "Complete___", Anchor::Entry, 0, 4, true},
        // The scene's shot camera takes over while paused; the scene ends while paused.
        PauseCase{"MidCutSceneShotStartsPaused", 2, 4, "MidCutScene", Anchor::Entry, 0, 6, false,
                  3},
        PauseCase{"MidCutSceneEndsPaused", 2, 4, "MidCutScene", Anchor::Entry, 0, 8, false, 5},
        PauseCase{"DropArrivalBeforeThePanel", 2, 3, "Drop", Anchor::Panel, -2, 10, false, 0.5,
                  true, 60},
        PauseCase{"Turning", 2, 1, nullptr, Anchor::Entry, 0, 3},
        PauseCase{"FocusLostTurning", 2, 1, nullptr, Anchor::Entry, 0, 3, true}),
    [](const testing::TestParamInfo<PauseCase>& i) { return std::string(i.param.what); });

// The losing of the window's focus pauses as the pause button does; it keeps the stop's wait.
TEST(FocusLoss, AtAStopKeepsTheStopGoing) {
  AtTheWheel level(2, 5);
  Object& stop = level.Volume("Pickup");
  BusBody().isKinematic = false;
  Game().ControlActive();
  engine::Application::SetFocused(false);
  level.PutInto(stop);
  level.world.Frames(2);
  engine::Application::SetFocused(true);
  ASSERT_TRUE(Game().pausePanel->activeSelf());
  Game().Resume();
  level.world.RunFor(1.5);
  EXPECT_TRUE(Game().DoorButton->activeSelf());
}

// The pause shows the driving view; what the level chose for the screen while paused shows after
// Resume: a passenger camera on the bus, which the resume turns back on, does not hide a driving
// view the level chose after it (a passenger handing driving back while paused).
TEST(PauseAndResume, ShowTheCameraTheLevelChose) {
  for (bool drivingChosen : {false, true}) {
    SCOPED_TRACE(drivingChosen ? "driving view chosen while paused" : "no choice while paused");
    AtTheWheel level(2, 3);
    level.Board();
    level.PutInto(level.Volume("Drop"));
    level.world.Frames(1);
    const engine::Camera* stop = engine::Camera::Active();
    ASSERT_NE(stop, nullptr);
    ASSERT_EQ(stop->gameObject().path(), "/Buses/Bus_1/PassengerCam2");
    Game().Pause();
    level.world.Frames(2);
    ASSERT_TRUE(Game().Paused());
    EXPECT_EQ(engine::Camera::Active(), &Bus_Load::Instance->DrivingCamera());
    if (drivingChosen) Game().SetDrivingCamera(true);
    Game().Resume();
    level.world.Frames(1);
    EXPECT_EQ(engine::Camera::Active(),
              drivingChosen ? &Bus_Load::Instance->DrivingCamera() : stop);
  }
}

// A level's result panel on the real scene, one frame after LevelComplete.
struct Finished {
  // `saved`: keys stored before the scene loads.
  Finished(int mode, int level, const std::vector<std::pair<const char*, int>>& saved = {}) {
    for (const auto& [key, value] : saved) world.store().SetInt(key, value);
    scenarios::LoadLevel(world, mode, level);
    world.Frames(2);
  }
  void Complete() {
    Game().LevelComplete();
    world.Frames(1);
  }
  // Frames until the gameplay scene has been replaced (reloaded or the menu), at most 10 s of
  // real time.
  bool RunUntilLeft() {
    // A handle, not the address: a reloaded level's object may be built where the old one was.
    const engine::Ref<GameManagr_ForBus> before(GameManagr_ForBus::Instance.get());
    return world.RunUntil([&] { return !before; }, 10);
  }
  World world;
};

// A second tap on the result panel while the level is being left does nothing: the level is left
// once, to where the first tap chose.
TEST(LeavingALevel, HappensOnceWhateverIsTappedAgain) {
  struct Case {
    const char* first;
    const char* second;
    const char* scene;
    int levelNo;
  };
  const Case cases[] = {
      {"Next", "Next", "Bus_GameScene", 3},
      {"Next", "Restart", "Bus_GameScene", 3},
      {"Next", "Menu", "Bus_GameScene", 3},
      {"Restart", "Next", "Bus_GameScene", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    Finished level(2, 2, {{"AdsRemoved", 1}});  // no countdown panel covers the buttons
    level.Complete();
    Object& panel = *Game().levelCompletePanel;
    engine::Button* first = FindButton(panel, c.first);
    engine::Button* second = FindButton(panel, c.second);
    ASSERT_TRUE(first && second);
    first->Click();
    level.world.Frames(2);
    second->Click();
    ASSERT_TRUE(level.RunUntilLeft());
    level.world.Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, c.scene);
    EXPECT_EQ(Menu_Manager::levelNo, c.levelNo);
  }
}

// Each alighting passenger reports the level complete; one arriving after Next raised the level
// number must not pay for or open the next level.
TEST(LevelEnd, AppliesTheUnlockRuleOnceForTheLevelPlayed) {
  Finished level(2, 3, {{"levels1", 3}});
  level.Complete();
  ASSERT_EQ(level.world.store().GetInt("levels1"), 4);
  ASSERT_EQ(level.world.store().GetInt("coins"), 1500);
  Game().Next();
  ASSERT_EQ(Menu_Manager::levelNo, 4);
  Game().LevelComplete();  // a late passenger arrives
  level.world.Frames(2);
  EXPECT_EQ(level.world.store().GetInt("levels1"), 4);
  EXPECT_EQ(level.world.store().GetInt("coins"), 1500);
  EXPECT_EQ(level.world.log().Count("Mode 2"), 1);
}

// A level started directly (--mode/--level) that the save has not opened plays as a practice
// run: it ends with its panel but stores and pays nothing, and says so once. An open level still
// follows the unlock rule.
TEST(LevelEnd, OfALevelTheSaveHasNotOpenedIsAPracticeRun) {
  struct Case {
    int level;
    int stored;  // "levels" before; 0 = absent
    int progressAfter, coinsAfter;
    bool practice;
  };
  for (const Case c : {Case{5, 0, 0, 0, true}, Case{3, 2, 2, 0, true}, Case{5, 4, 4, 0, true},
                       Case{4, 4, 5, 1500, false}, Case{5, 5, 5, 0, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " stored " + std::to_string(c.stored));
    World world;
    if (c.stored) world.store().SetInt("levels", c.stored);
    scenarios::LoadLevel(world, 1, c.level);
    world.Frames(2);
    Game().LevelComplete();
    world.Frames(2);
    EXPECT_TRUE(Game().levelCompletePanel->activeSelf());
    EXPECT_EQ(world.store().GetInt("levels"), c.progressAfter);
    EXPECT_EQ(world.store().GetInt("coins"), c.coinsAfter);
    EXPECT_EQ(world.log().Count("Practice run"), c.practice ? 1 : 0);
  }
}

// The time limit running out during the 3-s wait at the finish does not fail a level whose bus
// has arrived: it completes.
TEST(TimeLimit, NoLongerFailsALevelWhoseBusReachedTheFinish) {
  AtTheWheel level(2, 5);
  level.world.store().SetInt("levels1", 5);
  TimerTest::Instance->timer = 1.0f;  // a slow drive: one second left
  level.PutInto(level.Volume("Complete___"));
  level.world.RunFor(4);
  EXPECT_TRUE(Game().levelCompletePanel->activeSelf());
  EXPECT_FALSE(Game().levelFailPanel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

// Escape (the cockpit's pause hotkey) on the failed panel: no pause panel comes up behind it.
TEST(ResultPanels, TheCockpitPauseIsGoneOnceTheLevelHasEnded) {
  for (bool failed : {true, false}) {
    SCOPED_TRACE(failed ? "failed" : "complete");
    Finished level(2, 1);
    Game().ControlActive();  // the time limit fails a level with the controls up
    failed ? Game().LevelFail() : Game().LevelComplete();
    level.world.Frames(1);
    engine::Button* pause = FindButtonInScene(level.world.engine(), "Pause");
    ASSERT_NE(pause, nullptr);
    pause->Press();
    pause->Release();
    pause->Click();
    Game().Pause();
    level.world.Frames(2);
    EXPECT_FALSE(Game().pausePanel->activeSelf());
    EXPECT_EQ(ModalPanels(), 1);
  }
}

// From the first frame until the opening cut scene gives the screen back, neither the objective
// panel nor the driving view shows.
TEST(OpeningCutScene, TakesTheScreenFromTheFirstFrame) {
  for (const auto& [mode, level] : {std::pair{1, 1}, std::pair{2, 3}, std::pair{3, 2}}) {
    SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
    World world;
    scenarios::LoadLevel(world, mode, level);
    for (int frame = 0; frame < 3; ++frame) {
      world.Frames(1);
      EXPECT_FALSE(Game().ObjectivePanel->activeSelf()) << "frame " << frame;
      EXPECT_FALSE(Bus_Load::Instance->DrivingCamera().enabled()) << "frame " << frame;
    }
  }
}

}  // namespace
