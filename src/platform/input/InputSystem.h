#pragma once
// Latches the fed input at the start of every frame (Input::BeginFrame). A new engine starts
// with nothing held and the default key bindings.
#include "platform/core/System.h"

namespace engine {

class InputSystem : public System {
 public:
  explicit InputSystem(Engine& engine);
  void BeginFrame() override;
};

}  // namespace engine
