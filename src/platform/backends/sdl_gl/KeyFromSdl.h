#pragma once
// SDL key codes to the engine's keys (by the key's meaning: the letter printed on it, so a "W"
// hotkey follows the player's layout). Key::None for keys the game doesn't name.
#include "platform/input/Key.h"

namespace engine::sdl_gl {

Key KeyFromSdl(int sdlKeycode);

}  // namespace engine::sdl_gl
