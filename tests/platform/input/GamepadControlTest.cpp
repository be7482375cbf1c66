/*
 * Pins how gamepad controls are named and how a pad state turns into held or not held.
 * GamepadControlHeld keeps no memory that the tests rely on: the caller passes the previous answer
 * as the last argument, and for triggers and sticks the result depends on it.
 */
#include "platform/input/GamepadControl.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

GamepadState Pad(GamepadAxis axis, float value) {
  GamepadState s;
  s.connected = true;
  s.axes[static_cast<int>(axis)] = value;
  return s;
}

TEST(GamepadControl, NamesRoundTrip) {
  for (int i = 0; i < static_cast<int>(GamepadControl::Count); ++i) {
    const auto c = static_cast<GamepadControl>(i);
    EXPECT_EQ(GamepadControlFromName(GamepadControlName(c)), c);
  }
  // Lookup is case-sensitive: "south" finds nothing.
  EXPECT_EQ(GamepadControlFromName("south"), std::nullopt);
}

TEST(GamepadControl, ButtonsAreHeldAsTheyAre) {
  GamepadState s;
  s.connected = true;
  s.buttons[static_cast<int>(GamepadButton::DpadLeft)] = true;
  EXPECT_TRUE(GamepadControlHeld(s, GamepadControl::DpadLeft, false));
  EXPECT_FALSE(GamepadControlHeld(s, GamepadControl::DpadRight, false));
  // The button stays set and wasHeld is true, so the connected flag alone decides this result.
  s.connected = false;
  EXPECT_FALSE(GamepadControlHeld(s, GamepadControl::DpadLeft, true)) << "a pad that is gone";
}

// Past half-way an analogue control goes down; it comes up only below 0.35, so a stick
// resting near the threshold doesn't chatter.
TEST(GamepadControl, AnalogueControlsHaveHysteresis) {
  // Exactly 0.5 already counts as down, while 0.4 stays held only because wasHeld is true. A stick
  // axis serves two controls split by sign, with positive LeftY as up. The last row shows that one
  // trigger doesn't answer for the other.
  const struct {
    GamepadAxis axis;
    float value;
    GamepadControl control;
    bool wasHeld, held;
  } cases[] = {
      {GamepadAxis::RightTrigger, 0.49f, GamepadControl::RightTrigger, false, false},
      {GamepadAxis::RightTrigger, 0.5f, GamepadControl::RightTrigger, false, true},
      {GamepadAxis::RightTrigger, 0.4f, GamepadControl::RightTrigger, true, true},
      {GamepadAxis::RightTrigger, 0.3f, GamepadControl::RightTrigger, true, false},
      {GamepadAxis::LeftX, -0.8f, GamepadControl::LeftStickLeft, false, true},
      {GamepadAxis::LeftX, -0.8f, GamepadControl::LeftStickRight, false, false},
      {GamepadAxis::LeftX, 0.8f, GamepadControl::LeftStickRight, false, true},
      {GamepadAxis::LeftY, 0.8f, GamepadControl::LeftStickUp, false, true},
      {GamepadAxis::LeftY, -0.8f, GamepadControl::LeftStickDown, false, true},
      {GamepadAxis::LeftTrigger, 1.0f, GamepadControl::RightTrigger, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(GamepadControlName(c.control)) + " at " + std::to_string(c.value));
    EXPECT_EQ(GamepadControlHeld(Pad(c.axis, c.value), c.control, c.wasHeld), c.held);
  }
}

}  // namespace
}  // namespace engine
