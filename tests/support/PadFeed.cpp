/*
 * Feeds a copy of the current pad state with one button changed, so buttons already held stay
 * held.
 */
#include "support/PadFeed.h"

#include "platform/input/InputFeed.h"

namespace testing_support {

void FeedPadButton(engine::GamepadButton button, bool down) {
  engine::GamepadState pad = engine::InputFeed::pad();
  pad.connected = true;
  pad.buttons[static_cast<int>(button)] = down;
  engine::InputFeed::Gamepad(pad);
}

}  // namespace testing_support
