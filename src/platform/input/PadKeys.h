#pragma once
// PadKeys: the keys a gamepad holds. Every control the key bindings map
// (KeyBindings::GamepadTarget) holds its target's key while it is held, so a trigger holds the
// throttle button as its key does, the D-pad moves the focus as the arrow keys do and A presses
// the focused control as Return does. InputFeed runs it on the pad state after every pad event,
// whoever fed it (the window, a replay, a test), so a replayed pad moves the game exactly as the
// live one did; the keys it holds are a consequence of the pad events and are not events of
// their own.
#include <array>
#include <functional>

#include "platform/input/Gamepad.h"
#include "platform/input/GamepadControl.h"
#include "platform/input/Key.h"

namespace engine {

class PadKeys {
 public:
  using Hold = std::function<void(Key key, bool down)>;

  // Holds the keys of the controls that became held in this state and lets go of those whose
  // control was let go, under the bindings in force.
  void Update(const GamepadState& pad, const Hold& hold);

 private:
  static constexpr int kControls = static_cast<int>(GamepadControl::Count);
  std::array<bool, kControls> held_{};  // the control is held
  std::array<Key, kControls> keys_{};   // the key it holds (None: none)
};

}  // namespace engine
