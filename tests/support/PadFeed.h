#pragma once
// A gamepad button as the window feeds it: the pad's new state through the input feed (which
// holds the key its binding names: the D-pad the arrow keys, A Return), so a test presses a pad
// button exactly as a player's pad reaches the game.
#include "platform/input/Gamepad.h"

namespace testing_support {

void FeedPadButton(engine::GamepadButton button, bool down);

}  // namespace testing_support
