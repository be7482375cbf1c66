#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"

namespace engine {

InputSystem::InputSystem(Engine&) {
  Input::Reset();
}

void InputSystem::BeginFrame() {
  Input::BeginFrame();
}

BUSGAME_REGISTER_SYSTEM(InputSystem, 10)

}  // namespace engine
