/*
 * Resets the input state and restores the default bindings when an engine is constructed, then
 * forwards each BeginFrame to Input.
 */
#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "platform/input/KeyBindings.h"

namespace engine {

InputSystem::InputSystem(Engine&) {
  Input::Reset();
  InputFeed::Reset();
  KeyBindings::SetCurrent(KeyBindings::Defaults());
}

void InputSystem::BeginFrame() {
  Input::BeginFrame();
}

BUSGAME_REGISTER_SYSTEM(InputSystem, Input)

}  // namespace engine
