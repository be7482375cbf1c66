// The gameplay scene's panels by keyboard and by gamepad on the real content, as a player without
// a mouse plays level 2-1: the objective panel, the pause panel (in and out, and back in), the
// level-failed panel and the level-complete panel each open with a control focused; the arrows
// (the D-pad) move between their buttons and Return (A) presses the focused one.
#include <gtest/gtest.h>

#include <string>

#include "frontend/Menu_Manager.h"
#include "gameplay/GameManagr_ForBus.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusScope.h"
#include "route/Bus_ContollerScript.h"
#include "route/CutSceneSkip.h"
#include "scenarios/GameScene.h"
#include "support/PadFeed.h"
#include "support/World.h"

namespace {

using testing_support::World;

enum class Nav { Up, Down, Left, Right, Press, Engine, Pause, Back };

struct Level : World {
  explicit Level(bool pad) : pad(pad) {
    scenarios::LoadLevel(*this, 2, 1);
    Frames(1);
  }

  GameManagr_ForBus& Game() { return *GameManagr_ForBus::Instance; }
  std::string Focused() {
    engine::EventSystem* es = engine::EventSystem::current();
    engine::Object* o = es ? es->currentSelectedGameObject() : nullptr;
    return o ? o->name() : "";
  }
  void Do(Nav nav) {
    using engine::GamepadButton;
    using engine::Key;
    const Key keys[] = {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow,
                        Key::Return,  Key::E,         Key::Escape,    Key::Escape};
    const GamepadButton pads[] = {GamepadButton::DpadUp,   GamepadButton::DpadDown,
                                  GamepadButton::DpadLeft, GamepadButton::DpadRight,
                                  GamepadButton::South,    GamepadButton::North,
                                  GamepadButton::Start,    GamepadButton::East};
    const auto i = static_cast<int>(nav);
    if (nav == Nav::Press) RunRealtime(engine::FocusScope::kConfirmGuard);  // the panel is seen
    for (bool down : {true, false}) {
      if (pad)
        testing_support::FeedPadButton(pads[i], down);
      else
        engine::Input::FeedKey(keys[i], down);
      Frames(1);
    }
    Frames(2);  // the pause panel shows a frame after the press
  }
  bool Shown(const engine::Ref<engine::Object>& o) { return o->activeInHierarchy(); }

  bool pad;
};

class GamePanelKeys : public ::testing::TestWithParam<bool> {};

TEST_P(GamePanelKeys, ObjectiveAndPause) {
  Level w(GetParam());
  GameManagr_ForBus& game = w.Game();
  ASSERT_TRUE(w.RunUntil([&] { return w.Shown(game.ObjectivePanel); }, 60));
  EXPECT_EQ(w.Focused(), "CloseButton");
  w.Do(Nav::Press);
  EXPECT_FALSE(w.Shown(game.ObjectivePanel));
  EXPECT_EQ(w.Focused(), "");  // driving: the arrows are the bus's, no control is focused
  w.Do(Nav::Engine);
  ASSERT_TRUE(w.Shown(game.ControlBtns));

  w.Do(Nav::Pause);
  ASSERT_TRUE(w.Shown(game.pausePanel));
  EXPECT_EQ(w.Focused(), "Resume");
  // Resume, Restart and Menu stand in a row over the settings' switches.
  const std::pair<Nav, const char*> moves[] = {{Nav::Right, "Restart"}, {Nav::Right, "Menu"},
                                               {Nav::Left, "Restart"},  {Nav::Left, "Resume"},
                                               {Nav::Left, "Resume"},   {Nav::Down, "WheelButton"},
                                               {Nav::Up, "Restart"},    {Nav::Left, "Resume"}};
  for (const auto& [nav, focused] : moves) {
    w.Do(nav);
    EXPECT_EQ(w.Focused(), focused);
  }
  w.Do(Nav::Press);
  EXPECT_FALSE(w.Shown(game.pausePanel));
  EXPECT_TRUE(w.Shown(Bus_ContollerScript::Instance->Player));
  // The pause key opens the panel and, pressed again, resumes.
  w.Do(Nav::Pause);
  ASSERT_TRUE(w.Shown(game.pausePanel));
  EXPECT_EQ(w.Focused(), "Resume");
  w.Do(Nav::Pause);
  EXPECT_FALSE(w.Shown(game.pausePanel));
  EXPECT_TRUE(w.Shown(Bus_ContollerScript::Instance->Player));
}

// B (Escape) closes the pause panel as Resume does; while driving the pad's B is the door's and
// pauses nothing, and on the objective and result panels, which have no way back, it does
// nothing.
TEST_P(GamePanelKeys, BackClosesThePausePanelOnly) {
  Level w(GetParam());
  GameManagr_ForBus& game = w.Game();
  ASSERT_TRUE(w.RunUntil([&] { return w.Shown(game.ObjectivePanel); }, 60));
  w.Do(Nav::Back);
  EXPECT_TRUE(w.Shown(game.ObjectivePanel));
  EXPECT_FALSE(w.Shown(game.pausePanel));
  w.Do(Nav::Press);
  w.Do(Nav::Engine);
  ASSERT_TRUE(w.Shown(game.ControlBtns));
  w.Do(Nav::Pause);
  ASSERT_TRUE(w.Shown(game.pausePanel));
  w.Do(Nav::Back);
  EXPECT_FALSE(w.Shown(game.pausePanel));
  EXPECT_TRUE(w.Shown(game.ControlBtns));
  if (w.pad) {
    w.Do(Nav::Back);  // the door's button: no stop here, so nothing shows
    EXPECT_FALSE(w.Shown(game.pausePanel));
  }
  game.LevelFail();
  ASSERT_TRUE(w.RunUntil([&] { return w.Shown(game.levelFailPanel); }, 10));
  w.Do(Nav::Back);
  EXPECT_TRUE(w.Shown(game.levelFailPanel));
  EXPECT_FALSE(w.Shown(game.pausePanel));
}

// On the level-failed panel neither Return nor Tab did anything; now Restart is focused, the
// arrows reach Menu and back, Tab steps to Menu and Return (A) restarts the level.
TEST_P(GamePanelKeys, LevelFailed) {
  Level w(GetParam());
  GameManagr_ForBus& game = w.Game();
  ASSERT_TRUE(w.RunUntil([&] { return w.Shown(game.ObjectivePanel); }, 60));
  game.LevelFail();
  ASSERT_TRUE(w.RunUntil([&] { return w.Shown(game.levelFailPanel); }, 10));
  EXPECT_EQ(w.Focused(), "Restart");
  w.Do(Nav::Right);
  EXPECT_EQ(w.Focused(), "Menu");
  w.Do(Nav::Left);
  EXPECT_EQ(w.Focused(), "Restart");
  if (!w.pad) {
    engine::Input::FeedKey(engine::Key::Tab, true);
    engine::Input::FeedKey(engine::Key::Tab, false);
    w.Frames(1);
    EXPECT_EQ(w.Focused(), "Menu");
    engine::Input::FeedKey(engine::Key::LeftShift, true);
    engine::Input::FeedKey(engine::Key::Tab, true);
    w.Frames(1);
    engine::Input::FeedKey(engine::Key::LeftShift, false);
    engine::Input::FeedKey(engine::Key::Tab, false);
    w.Frames(1);
    EXPECT_EQ(w.Focused(), "Restart");
  }
  // A handle, not the address: the reloaded level's object may be built where the old one was.
  const engine::Ref<GameManagr_ForBus> played(&game);
  w.Do(Nav::Press);
  EXPECT_TRUE(w.RunUntil([&] { return !played && GameManagr_ForBus::Instance.get(); }, 20))
      << "the level was not restarted";
}

TEST_P(GamePanelKeys, LevelComplete) {
  Level w(GetParam());
  GameManagr_ForBus& game = w.Game();
  ASSERT_TRUE(w.RunUntil([&] { return w.Shown(game.ObjectivePanel); }, 60));
  game.LevelComplete();
  ASSERT_TRUE(w.RunUntil([&] { return w.Shown(game.levelCompletePanel); }, 10));
  EXPECT_EQ(w.Focused(), "Next");
  const std::pair<Nav, const char*> moves[] = {
      {Nav::Right, "Restart"}, {Nav::Right, "Menu"}, {Nav::Right, "Menu"}, {Nav::Left, "Restart"}};
  for (const auto& [nav, focused] : moves) {
    w.Do(nav);
    EXPECT_EQ(w.Focused(), focused);
  }
  w.Do(Nav::Right);
  w.Do(Nav::Press);
  EXPECT_TRUE(
      w.RunUntil([] { return engine::SceneManager::GetActiveScene().name == "Menu_Manager"; }, 20));
}

// A double tap of Return (A) on the opening cut scene: the first press skips the scene, and a
// second press soon after is part of the same double tap, not an answer to the objective panel
// that the skip brought up and the player has not read yet. Once the panel has been up for its
// guard, a press closes it.
TEST_P(GamePanelKeys, ADoubleTapOnTheOpeningSkipsTheSceneAndLeavesTheObjectiveUp) {
  struct Case {
    int framesLater;  // the second press, counted from the first
    bool closes;      // the objective panel closes
  };
  const Case cases[] = {{1, false}, {5, false}, {15, false}, {30, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.framesLater) + " frames later");
    Level w(GetParam());
    GameManagr_ForBus& game = w.Game();
    ASSERT_TRUE(w.RunUntil([] { return CutSceneSkip::Instance->button->activeSelf(); }, 5));
    const auto tap = [&] {
      for (bool down : {true, false}) {
        if (w.pad)
          testing_support::FeedPadButton(engine::GamepadButton::South, down);
        else
          engine::Input::FeedKey(engine::Key::Return, down);
      }
    };
    tap();
    w.Frames(1);
    ASSERT_TRUE(w.Shown(game.ObjectivePanel)) << "the first press did not skip the scene";
    w.Frames(c.framesLater - 1);
    tap();
    w.Frames(1);
    EXPECT_EQ(!w.Shown(game.ObjectivePanel), c.closes);
    EXPECT_FALSE(w.Shown(game.pausePanel));
  }
}

INSTANTIATE_TEST_SUITE_P(KeyboardAndPad, GamePanelKeys, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Pad" : "Keyboard"; });

}  // namespace
