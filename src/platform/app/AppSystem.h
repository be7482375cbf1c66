#pragma once
// Gives every new engine a fresh application state: no quit request, default frame rate, the
// default display settings, the real spawner, the system clock and the machine's memory size.
// (Application::headless and the Screen size belong to whoever runs the loop and are left alone.)
#include "platform/core/System.h"

namespace engine {

class AppSystem : public System {
 public:
  explicit AppSystem(Engine& engine);
};

}  // namespace engine
