#include "support/PadFeed.h"

#include "platform/input/GamepadControl.h"
#include "platform/input/InputFeed.h"
#include "platform/input/KeyBindings.h"

namespace testing_support {

void FeedPadButton(engine::GamepadButton button, bool down) {
  engine::GamepadState pad = engine::InputFeed::pad();
  pad.connected = true;
  pad.buttons[static_cast<int>(button)] = down;
  engine::InputFeed::Gamepad(pad);
  // GamepadControl lists the buttons first, in GamepadButton's order.
  const auto control = static_cast<engine::GamepadControl>(static_cast<int>(button));
  const engine::Key key = engine::KeyBindings::Current().GamepadKey(control);
  if (key != engine::Key::None) engine::InputFeed::Key(key, down);
}

}  // namespace testing_support
