/*
 * Drives keyboard focus movement through a real event system on a canvas with three stacked
 * buttons. Each test feeds key states to the input layer, runs frames so the components react,
 * then reads which object the event system has selected. Every test gets a fresh fixture, whose
 * first frame has already run with the middle button as the starting focus.
 */
#include "gameplay/ChangeInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiRect.h"
#include "support/World.h"

namespace {

using engine::Input;
using engine::Key;
using testing_support::World;

// Three buttons in a column; ChangeInput focuses the middle one at start-up.
class ChangeInputTest : public ::testing::Test {
 protected:
  ChangeInputTest() {
    canvas.AddComponent<engine::Canvas>();
    // Must be set before the first frame runs, because the start-up focus is taken from it.
    focus.firstInput = &middle;
    world.Frames(1);
  }

  // Runs from the member initialisers below, so it may use only members declared before the
  // buttons. A larger y is higher up: at 150, 0 and -150 with height 60, neighbours are 90 apart
  // edge to edge.
  engine::Button& MakeButton(const std::string& name, float y) {
    engine::Object& o = world.Create(name, &canvas);
    auto& rect = o.AddComponent<engine::UiRect>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.sizeDelta = {160, 60};
    rect.anchoredPosition = {0, y};
    return o.AddComponent<engine::Button>();
  }

  // Presses the keys together in one frame (held keys first), then lets them go.
  void Press(const std::vector<Key>& keys) {
    for (Key k : keys) Input::FeedKey(k, true);
    world.Frames(1);
    // The release gets a frame of its own, so the same key in a following call counts as a new
    // press.
    for (Key k : keys) Input::FeedKey(k, false);
    world.Frames(1);
  }

  engine::Object* Focused() { return events.currentSelectedGameObject(); }

  World world;
  engine::EventSystem& events = world.Spawn<engine::EventSystem>("EventSystem");
  engine::Object& canvas = world.Create("Canvas");
  engine::Button& top = MakeButton("Top", 150);
  engine::Button& middle = MakeButton("Middle", 0);
  engine::Button& bottom = MakeButton("Bottom", -150);
  ChangeInput& focus = world.Spawn<ChangeInput>("Focus");
};

TEST_F(ChangeInputTest, FirstInputHasTheFocusAtStartUp) {
  EXPECT_EQ(Focused(), &middle.gameObject());
}

TEST_F(ChangeInputTest, KeysMoveTheFocus) {
  struct Case {
    const char* what;
    // Each inner list is one chord for Press: {{Tab}, {Tab}} is two presses in turn, {{Tab,
    // Return}} is both keys in one frame.
    std::vector<std::vector<Key>> presses;
    const char* focused;
    int buttonPressedLines;
  };
  const std::vector<Case> cases = {
      {"Tab moves down", {{Key::Tab}}, "Bottom", 0},
      {"Tab at the bottom stays", {{Key::Tab}, {Key::Tab}}, "Bottom", 0},
      {"Shift+Tab moves up", {{Key::LeftShift, Key::Tab}}, "Top", 0},
      {"Shift+Tab at the top keeps the focus",
       {{Key::LeftShift, Key::Tab}, {Key::LeftShift, Key::Tab}},
       "Top",
       0},
      {"Right Shift is not Shift+Tab", {{Key::RightShift, Key::Tab}}, "Bottom", 0},
      {"Return logs and keeps the focus", {{Key::Return}}, "Middle", 1},
      {"Tab and Return together: only the Tab", {{Key::Tab, Key::Return}}, "Bottom", 0},
      {"Shift alone does nothing", {{Key::LeftShift}}, "Middle", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row starts from the middle button with an empty log, so rows don't depend on each
    // other.
    middle.Select();
    world.log().Clear();
    for (const auto& keys : c.presses) Press(keys);
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused()->name(), c.focused);
    EXPECT_EQ(world.log().Count("Button pressed!"), c.buttonPressedLines);
  }
}

TEST_F(ChangeInputTest, ShiftHeldOverSeveralFramesStillCountsForEachTab) {
  Input::FeedKey(Key::LeftShift, true);
  world.Frames(1);
  // Press lets go of Tab only, so Shift stays down throughout and the focus goes up from the
  // middle.
  Press({Key::Tab});
  EXPECT_EQ(Focused(), &top.gameObject());
  Input::FeedKey(Key::LeftShift, false);
  world.Frames(1);
  Press({Key::Tab});
  EXPECT_EQ(Focused(), &middle.gameObject());
}

// A player whose focus went nowhere gets it back with Tab: the first control, or the last one
// with Shift+Tab.
TEST_F(ChangeInputTest, TabWithNothingFocusedFocusesTheFirstOrLastControl) {
  events.SetSelectedGameObject(nullptr);
  world.log().Clear();
  Press({Key::Tab});
  EXPECT_EQ(Focused(), &top.gameObject());
  events.SetSelectedGameObject(nullptr);
  Press({Key::LeftShift, Key::Tab});
  EXPECT_EQ(Focused(), &bottom.gameObject());
  EXPECT_TRUE(world.log().Lines().empty());
}

}  // namespace
