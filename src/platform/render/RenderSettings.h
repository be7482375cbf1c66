#pragma once
// The scene's look as a whole: the sky (a material name in MaterialLibrary; "" = the camera's
// background colour), ambient light and fog. A scene sets them with SceneRenderSettings; game
// code changes them at run time (the night sky).
#include <string>

#include <glm/glm.hpp>

namespace engine {

struct RenderSettings {
  static inline std::string skybox;
  static inline glm::vec4 ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  static inline bool fog = false;
  static inline glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline float fogDensity = 0.01f;

  static void Reset() {
    skybox.clear();
    ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogDensity = 0.01f;
  }
};

}  // namespace engine
