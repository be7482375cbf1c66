#pragma once
// The size of the game's screen (window drawable or offscreen target) in pixels. The window
// backend keeps it current; headless runs keep the default. The UI lays out against it.
#include <glm/glm.hpp>

namespace engine {

struct Screen {
  static inline int width = 1280;
  static inline int height = 720;
  static glm::vec2 size() { return {static_cast<float>(width), static_cast<float>(height)}; }
};

}  // namespace engine
