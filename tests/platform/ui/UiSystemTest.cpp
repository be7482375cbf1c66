#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFixture.h"
#include "support/World.h"

namespace engine {
namespace {

using namespace ui_test;

// Pointer, hotkey and keyboard input reach the controls through the real frame loop.
class UiSystemTest : public ::testing::Test {
 protected:
  UiSystemTest() {
    button.onPress.AddListener([this] { events.push_back("press"); });
    button.onRelease.AddListener([this] { events.push_back("release"); });
    button.onClick.AddListener([this] { events.push_back("click"); });
  }
  testing_support::World world;
  EventSystem& eventSystem = world.Spawn<EventSystem>("EventSystem");
  Object& canvas = MakeCanvas(world);
  Object& btnObject = MakeRect(world, canvas, "Btn", {0.5f, 0.5f}, {200, 100});  // 540..740
  Button& button = btnObject.AddComponent<Button>();
  std::vector<std::string> events;
  const glm::vec2 on{640, 360}, off{100, 100};
};

TEST_F(UiSystemTest, TapOnAButtonPressesReleasesAndClicks) {
  Input::FeedPointer(on, 0, true);
  world.Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"press"});
  EXPECT_TRUE(button.isPressed());
  EXPECT_EQ(eventSystem.currentSelected(), &button);
  Input::FeedPointer(on, 0, false);
  world.Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "click"}));
}

TEST_F(UiSystemTest, ReleasingAwayFromTheButtonDoesNotClick) {
  Input::FeedPointer(on, 0, true);
  world.Frames(1);
  Input::FeedPointer(off, 0, false);
  world.Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));
}

// Down and up between two frames must still be a full tap.
TEST_F(UiSystemTest, TapWithinOneFrameIsNotLost) {
  Input::FeedPointer(on, 0, true);
  Input::FeedPointer(on, 0, false);
  world.Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "click"}));
}

TEST_F(UiSystemTest, HotkeyActsLikeTheButtonOnlyWhileItIsShown) {
  button.hotkey = "Space";
  Input::FeedKey(Key::Space, true);
  world.Frames(1);
  Input::FeedKey(Key::Space, false);
  world.Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "click"}));
  events.clear();
  btnObject.SetActive(false);
  Input::FeedKey(Key::Space, true);
  Input::FeedKey(Key::Space, false);
  world.Frames(1);
  EXPECT_TRUE(events.empty());
}

// A hotkey shared by the buttons of two panels (Escape = back): the first click shows the next
// panel, whose button must wait for the next press of the key.
TEST_F(UiSystemTest, AHotkeyClicksOnlyTheButtonsItsPressHeld) {
  button.hotkey = "Escape";
  Object& next = MakeRect(world, canvas, "Next", {0.5f, 0.2f}, {200, 100});
  auto& nextButton = next.AddComponent<Button>();
  nextButton.hotkey = "Escape";
  next.SetActive(false);
  int nextClicks = 0;
  nextButton.onClick.AddListener([&] { ++nextClicks; });
  button.onClick.AddListener([&] {
    btnObject.SetActive(false);
    next.SetActive(true);
  });
  Input::FeedKey(Key::Escape, true);
  world.Frames(1);
  Input::FeedKey(Key::Escape, false);
  world.Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "click"}));
  EXPECT_EQ(nextClicks, 0);
  Input::FeedKey(Key::Escape, true);
  Input::FeedKey(Key::Escape, false);
  world.Frames(1);
  EXPECT_EQ(nextClicks, 1);
}

// Return is the play button's hotkey while an arrow button has the focus from an earlier tap:
// one Return is one action, the focused control's (its outline shows what Return will do). With
// nothing focused the hotkey has it.
TEST_F(UiSystemTest, AReturnGoesToTheFocusedButtonBeforeAReturnHotkey) {
  Object& arrow = MakeRect(world, canvas, "Arrow", {0.1f, 0.5f}, {80, 80});
  auto& arrowButton = arrow.AddComponent<Button>();
  int arrowClicks = 0;
  arrowButton.onClick.AddListener([&] { ++arrowClicks; });
  arrowButton.Select();
  button.hotkey = "Return";
  Input::FeedKey(Key::Return, true);
  world.Frames(1);
  Input::FeedKey(Key::Return, false);
  world.Frames(1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(arrowClicks, 1);
  eventSystem.SetSelectedGameObject(nullptr);
  Input::FeedKey(Key::Return, true);
  Input::FeedKey(Key::Return, false);
  world.Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "click"}));
  EXPECT_EQ(arrowClicks, 1);
}

TEST_F(UiSystemTest, ReturnClicksTheFocusedButton) {
  button.Select();
  Input::FeedKey(Key::Return, true);
  world.Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"click"});
}

TEST_F(UiSystemTest, SliderFollowsTheDraggedPointer) {
  Object& bar = MakeRect(world, canvas, "Bar", {0.5f, 0.0f}, {200, 20}, {0, 20});  // 540..740
  auto& slider = bar.AddComponent<Slider>();
  std::vector<float> values;
  slider.onValueChanged.AddListener([&] { values.push_back(slider.value()); });
  Input::FeedPointer({590, 20}, 0, true);
  world.Frames(1);
  Input::FeedPointer({690, 25});
  world.Frames(1);
  world.Frames(1);  // held still: no new value
  Input::FeedPointer({1000, 25}, 0, false);
  world.Frames(1);
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f}));
}

TEST_F(UiSystemTest, TypingGoesToTheFocusedFieldAndReturnEndsTheEdit) {
  Object& fieldObject = MakeRect(world, canvas, "Name", {0.5f, 1.0f}, {300, 40}, {0, -40});
  auto& field = fieldObject.AddComponent<InputField>();
  std::string ended;
  field.onEndEdit.AddListener([&] { ended = field.text; });
  Input::FeedText("Bob");  // no focus yet: dropped
  world.Frames(1);
  field.Select();
  Input::FeedText("Ann\x1b\n");  // control characters are not taken in
  world.Frames(1);
  Input::FeedText("é");
  Input::FeedKey(Key::Backspace, true);  // removes the whole two-byte character
  world.Frames(1);
  Input::FeedKey(Key::Return, true);
  world.Frames(1);
  EXPECT_EQ(field.text, "Ann");
  EXPECT_EQ(ended, "Ann");
}

TEST(InputFieldTest, LimitCountsCharactersNotBytes) {
  testing_support::World world;
  auto& field = world.Spawn<InputField>("Name");
  field.characterLimit = 3;
  field.AppendText("aéöü");
  EXPECT_EQ(field.text, "aéö");
}

}  // namespace
}  // namespace engine
