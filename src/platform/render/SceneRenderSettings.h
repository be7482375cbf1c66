#pragma once
// SceneRenderSettings: a scene's sky, ambient light and fog, written to RenderSettings when the
// scene creates it (one per scene file).
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

class SceneRenderSettings : public Behaviour {
 public:
  std::string skybox;
  glm::vec4 ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  bool fog = false;
  glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogDensity = 0.01f;

  void Awake() override;

  static void Describe(TypeInfo<SceneRenderSettings>& t);
};

}  // namespace engine
