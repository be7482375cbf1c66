#pragma once
// The state of one gamepad as a backend reports it: sticks and triggers in -1..1 (triggers 0..1),
// buttons held. Input keeps the current and the previous frame's state for edges.
#include <array>

namespace engine {

enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class GamepadButton : int {
  South,  // A / cross
  East,   // B / circle
  West,   // X / square
  North,  // Y / triangle
  LeftShoulder,
  RightShoulder,
  Back,
  Start,
  LeftStick,
  RightStick,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

struct GamepadState {
  bool connected = false;
  std::array<float, static_cast<int>(GamepadAxis::Count)> axes{};
  std::array<bool, static_cast<int>(GamepadButton::Count)> buttons{};

  float axis(GamepadAxis a) const { return axes[static_cast<int>(a)]; }
  bool button(GamepadButton b) const { return buttons[static_cast<int>(b)]; }
};

}  // namespace engine
