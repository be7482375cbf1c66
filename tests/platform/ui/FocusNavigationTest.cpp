#include "platform/ui/FocusNavigation.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiHit.h"
#include "platform/ui/UiLayout.h"
#include "support/PadFeed.h"
#include "support/World.h"

namespace engine {
namespace {

using namespace ui_test;

// Driving controls (a pedal held by the Up arrow, a scheme toggle) and, over them, a hidden
// panel like the level-failed one: three buttons in a row and a slider below the middle one.
class FocusNavigationTest : public ::testing::Test {
 protected:
  FocusNavigationTest() {
    gas.hotkey = "UpArrow";
    panel.AddComponent<UiRect>();  // the whole canvas
    panel.SetActive(false);
    for (Button* b : {&gas, &toggle, &resume, &restart, &menu})
      b->onClick.AddListener([this, b] { ++clicks[b->gameObject().name()]; });
    gas.onPress.AddListener([this] { ++clicks["Gas press"]; });
  }

  Button& At(Object& parent, const char* name, glm::vec2 pos) {
    return MakeRect(world, parent, name, {0.5f, 0.5f}, {160, 60}, pos).AddComponent<Button>();
  }
  std::string Focused() {
    Object* o = es.currentSelectedGameObject();
    return o ? o->name() : "";
  }
  void Tap(Key key) {
    Input::FeedKey(key, true);
    world.Frames(1);
    Input::FeedKey(key, false);
    world.Frames(1);
  }
  void Pad(GamepadButton button) {
    testing_support::FeedPadButton(button, true);
    world.Frames(1);
    testing_support::FeedPadButton(button, false);
    world.Frames(1);
  }

  testing_support::World world;
  EventSystem& es = world.Spawn<EventSystem>("EventSystem");
  Object& canvas = MakeCanvas(world);
  Button& gas = At(canvas, "Gas", {500, 250});
  Button& toggle = At(canvas, "Toggle", {-500, 250});
  Object& panel = world.Create("Panel", &canvas);
  FocusScope& scope = panel.AddComponent<FocusScope>();
  Button& resume = At(panel, "Resume", {-200, 0});
  Button& restart = At(panel, "Restart", {0, 0});
  Button& menu = At(panel, "Menu", {200, 0});
  Slider& volume =
      MakeRect(world, panel, "Volume", {0.5f, 0.5f}, {300, 30}, {0, -120}).AddComponent<Slider>();
  std::map<std::string, int> clicks;
};

TEST_F(FocusNavigationTest, APanelTakesTheFocusWhenItOpensAndGivesItBackWhenItCloses) {
  toggle.Select();
  panel.SetActive(true);
  world.Frames(1);
  EXPECT_EQ(Focused(), "Resume");  // its first control
  Tap(Key::Tab);
  panel.SetActive(false);
  world.Frames(1);
  EXPECT_EQ(Focused(), "Toggle");  // where the player was
  panel.SetActive(true);
  world.Frames(1);
  EXPECT_EQ(Focused(), "Restart");  // back where the player left the panel
  panel.SetActive(false);
  Object& other = world.Create("Other", &canvas);
  other.AddComponent<FocusScope>().firstSelected = &menu;  // a default outside it is not taken
  At(other, "OtherButton", {0, 200});
  world.Frames(1);
  EXPECT_EQ(Focused(), "OtherButton");
}

// Each case starts with the panel just opened (focus on Resume), then presses in turn.
TEST_F(FocusNavigationTest, KeysAndThePadMoveTheFocusOnlyWithinThePanel) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::vector<GamepadButton> pads;
    const char* focused;
  };
  using P = GamepadButton;
  const std::vector<Case> cases = {
      {"Tab steps in the scene's order", {Key::Tab}, {}, "Restart"},
      {"Tab stops at the last control", {Key::Tab, Key::Tab, Key::Tab, Key::Tab}, {}, "Volume"},
      {"Shift+Tab at the first control stays", {Key::LeftShift}, {}, "Resume"},
      {"Right moves along the row", {Key::RightArrow, Key::RightArrow}, {}, "Menu"},
      {"Left at the panel's edge stays: the toggle is behind it", {Key::LeftArrow}, {}, "Resume"},
      {"Up stays in the panel: the pedal is behind it", {Key::UpArrow}, {}, "Resume"},
      {"Down reaches the slider below", {Key::RightArrow, Key::DownArrow}, {}, "Volume"},
      {"D-pad right", {}, {P::DpadRight}, "Restart"},
      {"D-pad right, down, up", {}, {P::DpadRight, P::DpadDown, P::DpadUp}, "Restart"},
      {"D-pad left at the edge", {}, {P::DpadLeft}, "Resume"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel.SetActive(false);
    world.Frames(1);
    panel.SetActive(true);
    world.Frames(1);
    resume.Select();
    world.Frames(1);
    ASSERT_EQ(Focused(), "Resume");
    for (Key k : c.keys) {
      if (k == Key::LeftShift) {
        Input::FeedKey(Key::LeftShift, true);
        Tap(Key::Tab);
        Input::FeedKey(Key::LeftShift, false);
      } else {
        Tap(k);
      }
    }
    for (GamepadButton b : c.pads) Pad(b);
    EXPECT_EQ(Focused(), c.focused);
  }
  EXPECT_EQ(clicks["Gas press"], 0);  // the Up arrow belonged to the panel
  EXPECT_EQ(clicks["Toggle"], 0);
}

TEST_F(FocusNavigationTest, ReturnAndPadAPressTheFocusedControl) {
  panel.SetActive(true);
  world.RunRealtime(FocusScope::kConfirmGuard);
  Tap(Key::Return);
  Tap(Key::Tab);
  Pad(GamepadButton::South);
  Tap(Key::KeypadEnter);
  EXPECT_EQ(clicks["Resume"], 1);
  EXPECT_EQ(clicks["Restart"], 2);
}

// Without a panel the arrow keys are the driver's: they hold the pedal and move no focus.
TEST_F(FocusNavigationTest, WithoutAPanelTheArrowsDriveAndTabStillMoves) {
  toggle.Select();
  Tap(Key::RightArrow);
  Tap(Key::UpArrow);
  EXPECT_EQ(Focused(), "Toggle");
  EXPECT_EQ(clicks["Gas press"], 1);
  Tap(Key::Tab);
  EXPECT_EQ(Focused(), "Toggle");  // the last control outside the hidden panel
  Input::FeedKey(Key::LeftShift, true);
  Tap(Key::Tab);
  EXPECT_EQ(Focused(), "Gas");
}

// A control that goes while it has the focus hands it to the nearest one of the panel, as a
// buy button that replaces a select button in the same place.
TEST_F(FocusNavigationTest, WhenTheFocusedControlGoesTheNearestOneTakesIt) {
  panel.SetActive(true);
  world.Frames(1);
  Tap(Key::RightArrow);
  ASSERT_EQ(Focused(), "Restart");
  restart.gameObject().SetActive(false);
  Button& buy = At(panel, "Buy", {10, 5});
  world.Frames(1);
  EXPECT_EQ(Focused(), "Buy");
  buy.interactable = false;
  menu.gameObject().SetActive(false);
  world.Frames(1);
  EXPECT_EQ(Focused(), "Volume");
}

// One key press is one action: a Return that clicks PLAY does not also click the next panel's
// button that shows in the same frame (focused or Return hotkey), whether it went down and up
// between two frames or stayed down. A second press right after is the double tap's and does
// nothing; the next press after the panel's guard is the next panel's.
TEST_F(FocusNavigationTest, OnePressActsOnOneControl) {
  Object& second = world.Create("Second", &canvas);
  second.AddComponent<FocusScope>();
  Button& select = At(second, "Select", {0, -200});
  select.hotkey = "Return";
  second.SetActive(false);
  int selects = 0;
  select.onClick.AddListener([&] { ++selects; });
  resume.hotkey = "Return";
  resume.onClick.AddListener([&] {
    panel.SetActive(false);
    second.SetActive(true);
  });
  for (bool withFocus : {true, false}) {
    for (bool sameFrame : {true, false}) {
      SCOPED_TRACE(std::string(withFocus ? "focused" : "by hotkey") +
                   (sameFrame ? ", down and up in one frame" : ", held a frame"));
      // Without focus the panel is no scope: a modal one always has a focused control.
      scope.SetEnabled(withFocus);
      second.SetActive(false);
      panel.SetActive(true);
      world.RunRealtime(FocusScope::kConfirmGuard);
      if (!withFocus) es.SetSelectedGameObject(nullptr);
      clicks.clear();
      selects = 0;
      Input::FeedKey(Key::Return, true);
      if (!sameFrame) world.Frames(1);
      Input::FeedKey(Key::Return, false);
      world.Frames(1);
      EXPECT_EQ(clicks["Resume"], 1);
      EXPECT_EQ(selects, 0);
      EXPECT_EQ(Focused(), "Select");
      Tap(Key::Return);  // a double tap: the shown panel has just opened and ignores it
      EXPECT_EQ(selects, 0);
      world.RunRealtime(FocusScope::kConfirmGuard);
      Tap(Key::Return);  // a press once the panel has been seen is its own
      EXPECT_EQ(selects, 1);
    }
  }
}

// A panel shown between two frames has its default focused before that frame's keys act: the
// control behind it does not get them. A Return of that moment was meant for what came before
// and presses nothing; a Tab moves on in the panel.
TEST_F(FocusNavigationTest, APanelShownWithAKeyPressInTheSameFrameTakesThePress) {
  toggle.Select();
  world.Frames(1);
  Input::FeedKey(Key::Return, true);
  panel.SetActive(true);
  world.Frames(1);
  Input::FeedKey(Key::Return, false);
  world.Frames(1);
  EXPECT_EQ(clicks["Resume"], 0);
  EXPECT_EQ(clicks["Toggle"], 0);
  panel.SetActive(false);
  world.Frames(1);
  Input::FeedKey(Key::Tab, true);
  panel.SetActive(true);
  world.Frames(1);
  EXPECT_EQ(Focused(), "Restart");  // the Tab moved on from the panel's first control
  Input::FeedKey(Key::Tab, false);
}

// A panel that a control's own press opens (its hotkey, or the pointer going down on it) takes a
// Tab of that same frame: the focus settles on the panel before the Tab moves on from its default
// control (the first time its first one, then the one the player left it on).
TEST_F(FocusNavigationTest, APanelAControlOpensTakesATabOfThatFrame) {
  toggle.hotkey = "P";
  toggle.onPress.AddListener([this] { panel.SetActive(true); });
  const glm::vec2 onToggle = UiLayout::ScreenRect(toggle.gameObject(), kScreen)->center();
  const struct {
    bool pointer;
    const char* focused;
  } cases[] = {{false, "Restart"}, {true, "Menu"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer ? "the pointer" : "the hotkey");
    panel.SetActive(false);
    world.Frames(1);
    if (c.pointer)
      Input::FeedPointer(onToggle, 0, true);
    else
      Input::FeedKey(Key::P, true);
    Input::FeedKey(Key::Tab, true);
    world.Frames(1);
    EXPECT_EQ(Focused(), c.focused);
    Input::FeedKey(Key::Tab, false);
    Input::FeedKey(Key::P, false);
    Input::FeedPointer(onToggle, 0, false);
    world.Frames(1);
  }
}

TEST_F(FocusNavigationTest, LeftAndRightTurnAFocusedSlider) {
  panel.SetActive(true);
  world.Frames(1);
  volume.SetValue(0.53f);
  volume.Select();
  world.Frames(1);
  Tap(Key::RightArrow);
  EXPECT_FLOAT_EQ(volume.value(), 0.6f);
  for (int i = 0; i < 7; ++i) Tap(Key::LeftArrow);
  EXPECT_EQ(volume.value(), 0.0f);  // on the end, not a rounding error beside it
  Tap(Key::UpArrow);
  EXPECT_EQ(Focused(), "Restart");
}

// The focus shows as an outline entry right after the focused control's own elements; it is
// drawn, never hit, and there is none while nothing can take the focus.
TEST_F(FocusNavigationTest, TheFocusedControlIsOutlined) {
  panel.SetActive(true);
  world.Frames(1);
  const auto rings = [&] {
    std::vector<UiElement> out;
    for (const UiElement& e : UiLayout::Collect(canvas.RequireComponent<Canvas>(), kScreen))
      if (e.focusRing) out.push_back(e);
    return out;
  };
  ASSERT_EQ(rings().size(), 1u);
  EXPECT_EQ(rings()[0].object, &resume.gameObject());
  EXPECT_EQ(rings()[0].rect.center(), glm::vec2(440, 360));
  EXPECT_EQ(UiHit({440, 360}, kScreen).selectable, &resume);
  resume.interactable = false;
  EXPECT_TRUE(rings().empty());
}

// The newest open scope and the newest open modal one are what a look at every scope says, after
// each way a scope opens, closes or changes: switched off and on, its object or a parent hidden,
// destroyed while open, made modal or not while open, a new one made open.
TEST(FocusScopes, TheNewestOpenOnesAreTheOnesOpenNow) {
  testing_support::World world;
  Object& canvas = MakeCanvas(world);
  std::vector<FocusScope*> made;
  const auto make = [&](const char* name, bool modal, Object* parent = nullptr) -> FocusScope& {
    FocusScope& s = world.Create(name, parent ? parent : &canvas).AddComponent<FocusScope>();
    s.modal = modal;
    made.push_back(&s);
    return s;
  };
  FocusScope& a = make("A", true);
  FocusScope& b = make("B", false);
  FocusScope& c = make("C", true, &a.gameObject());
  constexpr std::size_t kNone = ~std::size_t{0};
  std::size_t gone = kNone;  // the one a change destroyed, forgotten after the frame
  world.Frames(1);
  const auto expectFresh = [&](const char* when) {
    SCOPED_TRACE(when);
    FocusScope *newest = nullptr, *modal = nullptr;
    for (FocusScope* s : made) {
      if (!s || !s->isActiveAndEnabled()) continue;
      if (!newest || s->openedAt() > newest->openedAt()) newest = s;
      if (s->modal && (!modal || s->openedAt() > modal->openedAt())) modal = s;
    }
    EXPECT_EQ(FocusScope::Newest(), newest);
    EXPECT_EQ(FocusScope::TopModal(), modal);
  };
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"opened at the start", [] {}},
      {"the oldest switched off and on again",
       [&] {
         a.SetEnabled(false);
         a.SetEnabled(true);
       }},
      {"a parent hidden", [&] { a.gameObject().SetActive(false); }},
      {"the parent shown again", [&] { a.gameObject().SetActive(true); }},
      {"made not modal while open", [&] { c.modal = false; }},
      {"made modal while open", [&] { b.modal = true; }},
      {"a new one opened", [&] { make("D", false); }},
      {"the newest destroyed while open",
       [&] {
         Destroy(made.back()->gameObject());
         gone = made.size() - 1;
       }},
      {"a modal one destroyed while open",
       [&] {
         Destroy(b.gameObject());
         gone = 1;
       }},
      {"all switched off",
       [&] {
         for (FocusScope* s : made)
           if (s) s->SetEnabled(false);
       }},
  };
  for (const auto& [name, change] : changes) {
    change();
    expectFresh(name);  // a destroyed one goes at the end of the frame
    world.Frames(1);
    if (gone != kNone) made[gone] = nullptr;
    gone = kNone;
    expectFresh(name);
  }
}

}  // namespace
}  // namespace engine
