// The cockpit operations of the level flow controller on a small gameplay scene: pause and
// resume, the engine button's hand-over, the control scheme, the drag tweak, the cockpit sounds
// and the two volume sliders.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/Menu_Manager.h"
#include "gameplay/GameManagr_ForBus.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Dashboard.h"
#include "platform/vehicle/MobileControls.h"
#include "platform/vehicle/OnScreenInput.h"
#include "support/RouteScene.h"
#include "support/World.h"

namespace {

using engine::MobileControls;
using engine::Time;
using testing_support::RouteScene;
using testing_support::World;

// A level of mode 2 after its first frame, the bus not yet handed to the player.
struct Cockpit : ::testing::Test {
  Cockpit() { scene.Frames(1); }
  GameManagr_ForBus& gm() { return *scene.level; }
  int control() { return world.store().GetInt("control"); }

  World world;
  RouteScene scene{world, 2, 3};
};

TEST_F(Cockpit, PauseShowsThePanelAFrameLaterAndDeactivatesTheBus) {
  scene.drivingCamera->SetEnabled(false);
  gm().Pause();
  EXPECT_FALSE(gm().pausePanel->activeSelf());
  EXPECT_TRUE(scene.bus->activeSelf());
  scene.Frames(1);
  EXPECT_TRUE(gm().pausePanel->activeSelf());
  EXPECT_FALSE(scene.bus->activeSelf());
  EXPECT_TRUE(scene.drivingCamera->enabled());
  EXPECT_EQ(Time::timeScale, 1.0f);  // the rest of the scene runs on

  gm().pausePanel->SetActive(false);  // a second Pause shows the same panel again
  gm().Pause();
  scene.Frames(1);
  EXPECT_TRUE(gm().pausePanel->activeSelf());
}

TEST_F(Cockpit, LosingTheWindowFocusPausesOnlyWhileThePlayerDrives) {
  engine::Application::SetFocused(false);  // controls hidden: the objective panel is up
  scene.Frames(1);
  EXPECT_FALSE(gm().pausePanel->activeSelf());
  engine::Application::SetFocused(true);

  gm().EngineStartCalling();  // driving: the controls show
  engine::Application::SetFocused(false);
  scene.Frames(1);
  EXPECT_TRUE(gm().pausePanel->activeSelf());
  EXPECT_FALSE(scene.bus->activeSelf());
  engine::Application::SetFocused(true);
  scene.Frames(1);
  EXPECT_TRUE(gm().pausePanel->activeSelf()) << "coming back keeps the pause until Resume";
}

TEST_F(Cockpit, ResumeRestoresTimeScalePanelAndBusAtOnce) {
  gm().Pause();
  scene.Frames(1);
  Time::timeScale = 0.0f;  // as the level timer or the loading countdown leave it
  gm().Resume();
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(gm().pausePanel->activeSelf());
  EXPECT_TRUE(scene.bus->activeSelf());
}

TEST_F(Cockpit, EngineButtonHandsTheBusToThePlayer) {
  scene.body->isKinematic = true;  // frozen while the objective panel was up
  gm().EngineStartCalling();
  EXPECT_TRUE(gm().ControlBtns->activeSelf());
  EXPECT_TRUE(scene.input->enabled());
  EXPECT_TRUE(scene.dashboard->enabled());
  EXPECT_FALSE(scene.body->isKinematic);
  EXPECT_FLOAT_EQ(scene.car->steerHelperAngularVelStrength, 0.02f);
}

TEST_F(Cockpit, ControlScheme) {
  using Op = void (GameManagr_ForBus::*)();
  struct Case {
    const char* what;
    int stored;  // "control" before the operations
    std::vector<Op> ops;
    int control;  // "control" after
    MobileControls::Mode mode;
    bool wheelShown;
    int switchLines;
  };
  const auto Wheel = MobileControls::Mode::SteeringWheel;
  const auto Buttons = MobileControls::Mode::Buttons;
  const Op Change = &GameManagr_ForBus::ChangeControl;
  const std::vector<Case> cases = {
      {"toggle from the wheel", 1, {Change}, 0, Buttons, false, 0},
      {"toggle twice returns to the wheel", 1, {Change, Change}, 1, Wheel, true, 1},
      {"toggle from the buttons", 0, {Change}, 1, Wheel, true, 1},
      {"a stored 2 does nothing", 2, {Change}, 2, Wheel, true, 0},
      {"a stored -1 does nothing", -1, {Change, Change}, -1, Wheel, true, 0},
      {"Buttons_Arrow", 1, {&GameManagr_ForBus::Buttons_Arrow}, 0, Buttons, false, 0},
      {"Steering", 0, {&GameManagr_ForBus::Steering}, 1, Wheel, true, 1},
      {"Steering mends a bad value",
       7,
       {&GameManagr_ForBus::Steering, Change},
       0,
       Buttons,
       false,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The level start's scheme, then the stored value under test.
    MobileControls::mode = Wheel;
    gm().SteeringBG->SetActive(true);
    world.store().SetInt("control", c.stored);
    world.log().Clear();
    for (Op op : c.ops) (gm().*op)();
    EXPECT_EQ(control(), c.control);
    EXPECT_EQ(MobileControls::mode, c.mode);
    EXPECT_EQ(gm().SteeringBG->activeSelf(), c.wheelShown);
    EXPECT_EQ(world.log().Count("Switch Control"), c.switchLines);
  }
}

TEST_F(Cockpit, DragOfThePedalAndArrowButtons) {
  using Op = void (GameManagr_ForBus::*)();
  const Op GasPress = &GameManagr_ForBus::GasPress, GasRelease = &GameManagr_ForBus::GasRelease,
           ArrowPress = &GameManagr_ForBus::ArrowButtonPress,
           ArrowRelease = &GameManagr_ForBus::ArrowButtonRelease;
  struct Case {
    const char* what;
    std::vector<Op> ops;
    float drag;
  };
  const std::vector<Case> cases = {
      {"accelerator held", {GasPress}, 0.05f},
      {"coasting", {GasPress, GasRelease}, 0.35f},
      {"arrow held", {ArrowPress}, 0.2f},
      {"arrow held while accelerating", {GasPress, ArrowPress}, 0.2f},
      {"arrow released while accelerating", {GasPress, ArrowPress, ArrowRelease}, 0.05f},
      {"arrow released while coasting", {GasPress, GasRelease, ArrowPress, ArrowRelease}, 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene.body->drag = 1.0f;
    for (Op op : c.ops) (gm().*op)();
    EXPECT_FLOAT_EQ(scene.body->drag, c.drag);
  }
}

TEST_F(Cockpit, BrakeSoundIsSilencedOnlyInModeThreeLevelThree) {
  struct Case {
    int mode, level;
    bool playing;
  };
  const Case cases[] = {{3, 3, false}, {3, 2, true}, {2, 3, true}, {1, 3, true}, {3, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.level));
    Menu_Manager::mode = c.mode;
    Menu_Manager::levelNo = c.level;
    gm().Brake_Thus->loop = true;
    gm().Brake_Thus->Play();  // a brake sound still playing from before
    const auto plays = gm().Brake_Thus->playSerial();
    gm().Brake_Sound();
    EXPECT_EQ(gm().Brake_Thus->isPlaying(), c.playing);
    EXPECT_EQ(gm().Brake_Thus->playSerial(), plays + (c.playing ? 1 : 0));
  }
}

TEST_F(Cockpit, EngineMessageAndHornPlayTheirSounds) {
  gm().EngineSound();
  gm().HornPlay();
  gm().HornPlay();
  EXPECT_EQ(gm().StartEngineMessage->playSerial(), 1u);
  EXPECT_EQ(gm().horn->playSerial(), 2u);
}

TEST_F(Cockpit, VolumeSlidersReachTheMusicAndTheListenerEachFrame) {
  EXPECT_FLOAT_EQ(gm().Music->volume, 0.2f);  // every level starts at 0.2 and 1.0
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 1.0f);
  gm().SetVolume(0.0f);
  gm().SetSfx(0.5f);
  EXPECT_FLOAT_EQ(gm().Music->volume, 0.2f);
  scene.Frames(1);
  EXPECT_FLOAT_EQ(gm().Music->volume, 0.0f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.5f);
  EXPECT_FLOAT_EQ(gm().horn->effectiveVolume(), 0.5f);  // the listener scales every sound
  gm().Music->volume = 0.9f;  // whatever else sets it, the slider wins the next frame
  scene.Frames(1);
  EXPECT_FLOAT_EQ(gm().Music->volume, 0.0f);
}

}  // namespace
