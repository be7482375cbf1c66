/*
 * Compares each control's held state with the one from the previous update and reports only the
 * changes through the callback.
 */
#include "platform/input/PadKeys.h"

#include "platform/input/KeyBindings.h"

namespace engine {

void PadKeys::Update(const GamepadState& pad, const Hold& hold) {
  const KeyBindings& bindings = KeyBindings::Current();
  for (int i = 0; i < kControls; ++i) {
    const auto control = static_cast<GamepadControl>(i);
    // A disconnected pad counts as holding nothing, so unplugging it releases its keys.
    const bool now = pad.connected && GamepadControlHeld(pad, control, held_[i]);
    if (now == held_[i]) continue;
    held_[i] = now;
    if (now) {
      // The key is remembered so that the release matches the press even if the bindings change in
      // between.
      keys_[i] = bindings.GamepadKey(control);
      if (keys_[i] != Key::None) hold(keys_[i], true);
    } else if (keys_[i] != Key::None) {
      hold(keys_[i], false);
      keys_[i] = Key::None;
    }
  }
}

}  // namespace engine
