#pragma once
// The controls of a gamepad that key bindings name: its buttons (as GamepadButton) and the
// directions of its triggers and left stick, each either held or not. An analogue control counts
// as held past a threshold, with a little hysteresis so a stick resting near it doesn't flicker.
#include <optional>
#include <string_view>

#include "platform/input/Gamepad.h"

namespace engine {

enum class GamepadControl : int {
  // clang-format off
  South, East, West, North, LeftShoulder, RightShoulder, Back, Start, LeftStick, RightStick,
  DpadUp, DpadDown, DpadLeft, DpadRight,   // the same order as GamepadButton
  LeftTrigger, RightTrigger, LeftStickLeft, LeftStickRight, LeftStickUp, LeftStickDown,
  // clang-format on
  Count
};

// "South", "RightTrigger", "LeftStickLeft", ...
const char* GamepadControlName(GamepadControl control);
// Exact names as GamepadControlName gives them; empty for anything else.
std::optional<GamepadControl> GamepadControlFromName(std::string_view name);

// Whether the control is held in this state; wasHeld is its answer for the previous state.
// Stick directions assume y up (pushed forward = +1).
bool GamepadControlHeld(const GamepadState& pad, GamepadControl control, bool wasHeld);

}  // namespace engine
