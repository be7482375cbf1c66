// A pause that pauses, on the real gameplay scene: the time limit stands still behind the pause
// panel (the pause button's hotkey or the window losing the focus) however long the player stays
// away, and the bus drives on from resume as fast as it went into the pause.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/SceneSearch.h"
#include "gameplay/GameManagr_ForBus.h"
#include "gameplay/TimerTest.h"
#include "platform/app/Application.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "route/Bus_ContollerScript.h"
#include "scenarios/AtTheWheel.h"

namespace {

using engine::Input;
using engine::Key;
using scenarios::AtTheWheel;

GameManagr_ForBus& Game() {
  return *GameManagr_ForBus::Instance;
}

engine::Object& Bus() {
  return *Bus_ContollerScript::Instance->Player;
}

// A key tapped as a person does: down for one frame, then up.
void Tap(testing_support::World& world, Key key) {
  Input::FeedKey(key, true);
  world.Frames(1);
  Input::FeedKey(key, false);
  world.Frames(1);
}

// The two ways a level pauses, and how the player comes back from each.
struct PauseWay {
  const char* what;
  std::function<void(testing_support::World&)> pause;
  std::function<void()> back;  // before the Resume button
};
const PauseWay kPauseWays[] = {
    {"the pause key", [](testing_support::World& w) { Tap(w, Key::Escape); }, [] {}},
    {"focus loss", [](testing_support::World&) { engine::Application::SetFocused(false); },
     [] { engine::Application::SetFocused(true); }},
};

void PressResume() {
  engine::Button* resume = FindButton(*Game().pausePanel, "Resume");
  ASSERT_NE(resume, nullptr);
  resume->Click();
}

// Five seconds left and a pause of a minute: the level is still on after resume, the shown time
// stood still meanwhile, and the countdown goes on from where it stopped.
TEST(PauseAndTimeLimit, APauseLongerThanTheTimeLeftDoesNotFailTheLevel) {
  for (const PauseWay& way : kPauseWays) {
    SCOPED_TRACE(way.what);
    AtTheWheel level(2, 1);
    TimerTest& timer = *TimerTest::Instance;
    timer.timer = 5.0f;
    way.pause(level.world);
    ASSERT_TRUE(level.world.RunUntil([] { return Game().pausePanel->activeSelf(); }, 1));
    const std::string shown = timer.levelTime->text;
    const float left = timer.timer;
    int changed = 0;
    const double end = engine::Time::time + 60;
    while (engine::Time::time < end) {
      level.world.Frames(1);
      if (timer.levelTime->text != shown) ++changed;
    }
    EXPECT_EQ(changed, 0) << "the shown time moved during the pause";
    EXPECT_EQ(timer.timer, left);
    EXPECT_FALSE(Game().levelFailPanel->activeSelf());

    way.back();
    PressResume();
    level.world.RunFor(left - 1.0);
    EXPECT_FALSE(Game().levelFailPanel->activeSelf()) << "failed before its time was up";
    EXPECT_NE(timer.levelTime->text, shown) << "the countdown did not go on after resume";
    level.world.RunFor(2.0);
    EXPECT_TRUE(Game().levelFailPanel->activeSelf()) << "the time limit no longer fails";
  }
}

// Up to speed, the throttle let go, paused for three seconds: after resume the bus rolls on at
// the speed it had when the pause took it.
TEST(PauseAndResume, TheBusKeepsItsSpeed) {
  for (const PauseWay& way : kPauseWays) {
    SCOPED_TRACE(way.what);
    AtTheWheel level(2, 1);
    Bus().RequireComponent<engine::Rigidbody>().isKinematic = false;
    const auto& car = Bus().RequireComponent<engine::CarController>();
    Input::FeedKey(Key::UpArrow, true);
    ASSERT_TRUE(level.world.RunUntil([&] { return car.forwardSpeedKmh() > 25.0f; }, 20));
    Input::FeedKey(Key::UpArrow, false);
    way.pause(level.world);
    float before = car.forwardSpeedKmh();
    ASSERT_TRUE(level.world.RunUntil(
        [&] {
          if (!Game().pausePanel->activeSelf()) before = car.forwardSpeedKmh();
          return Game().pausePanel->activeSelf();
        },
        1));
    level.world.RunFor(3);
    way.back();
    PressResume();
    level.world.Frames(2);
    EXPECT_NEAR(car.forwardSpeedKmh(), before, 1.5f);
  }
}

}  // namespace
