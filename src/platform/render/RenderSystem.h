#pragma once
// Gives every new engine fresh render state: no materials loaded yet (the content's file is
// read on first use) and default RenderSettings. Drawing is the window backend's.
#include "platform/core/System.h"

namespace engine {

class RenderSystem : public System {
 public:
  explicit RenderSystem(Engine& engine);
};

}  // namespace engine
