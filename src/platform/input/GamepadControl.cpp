/*
 * Turns the raw state of a pad into held-or-not answers for single controls, and converts controls
 * to and from their names. Buttons are read straight from the pad, while triggers and left-stick
 * directions become an amount compared with a threshold. No state is kept here, so the caller
 * passes in the previous answer for each control.
 */
#include "platform/input/GamepadControl.h"

#include <array>

namespace engine {
namespace {

constexpr int kCount = static_cast<int>(GamepadControl::Count);
constexpr int kButtons = static_cast<int>(GamepadButton::Count);
constexpr float kPressAt = 0.5f;     // an analogue control goes down past this
constexpr float kReleaseAt = 0.35f;  // and up again below this

constexpr std::array<const char*, kCount> kNames = {
    "South",         "East",          "West",           "North",       "LeftShoulder",
    "RightShoulder", "Back",          "Start",          "LeftStick",   "RightStick",
    "DpadUp",        "DpadDown",      "DpadLeft",       "DpadRight",   "LeftTrigger",
    "RightTrigger",  "LeftStickLeft", "LeftStickRight", "LeftStickUp", "LeftStickDown"};

// Checks only where the last button sits; GamepadControlHeld casts between the enums, so the order
// before it must match too.
static_assert(static_cast<int>(GamepadControl::DpadRight) + 1 == kButtons,
              "the button controls mirror GamepadButton");

}  // namespace

const char* GamepadControlName(GamepadControl control) {
  const int i = static_cast<int>(control);
  return i >= 0 && i < kCount ? kNames[i] : "";
}

std::optional<GamepadControl> GamepadControlFromName(std::string_view name) {
  for (int i = 0; i < kCount; ++i)
    if (name == kNames[i]) return static_cast<GamepadControl>(i);
  return std::nullopt;
}

bool GamepadControlHeld(const GamepadState& pad, GamepadControl control, bool wasHeld) {
  if (!pad.connected) return false;
  const int i = static_cast<int>(control);
  if (i < kButtons) return pad.button(static_cast<GamepadButton>(i));
  float amount = 0;
  switch (control) {
    case GamepadControl::LeftTrigger:
      amount = pad.axis(GamepadAxis::LeftTrigger);
      break;
    case GamepadControl::RightTrigger:
      amount = pad.axis(GamepadAxis::RightTrigger);
      break;
    case GamepadControl::LeftStickLeft:
      // Left is negative X, so the sign is flipped to make the amount grow towards the left.
      amount = -pad.axis(GamepadAxis::LeftX);
      break;
    case GamepadControl::LeftStickRight:
      amount = pad.axis(GamepadAxis::LeftX);
      break;
    case GamepadControl::LeftStickUp:
      amount = pad.axis(GamepadAxis::LeftY);
      break;
    case GamepadControl::LeftStickDown:
      amount = -pad.axis(GamepadAxis::LeftY);
      break;
    default:
      return false;
  }
  // At 0.4 a held control stays held and a released one stays released; it takes 0.5 to press and
  // less than 0.35 to let go.
  return amount >= (wasHeld ? kReleaseAt : kPressAt);
}

}  // namespace engine
