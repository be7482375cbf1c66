/*
 * Copies the component's look values into the shared RenderSettings once, in Awake, so changing
 * its fields later has no effect there.
 */
#include "platform/render/SceneRenderSettings.h"

#include "platform/render/RenderSettings.h"

namespace engine {

void SceneRenderSettings::Awake() {
  // Each setting is overwritten, so a field left at its default replaces whatever was set before.
  RenderSettings::skybox = skybox;
  RenderSettings::ambientLight = ambientLight;
  RenderSettings::fog = fog;
  RenderSettings::fogColor = fogColor;
  RenderSettings::fogDensity = fogDensity;
}

void SceneRenderSettings::Describe(TypeInfo<SceneRenderSettings>& t) {
  t.field("skybox", &SceneRenderSettings::skybox);
  t.field("ambientLight", &SceneRenderSettings::ambientLight);
  t.field("fog", &SceneRenderSettings::fog);
  t.field("fogColor", &SceneRenderSettings::fogColor);
  t.field("fogDensity", &SceneRenderSettings::fogDensity);
}

BUSGAME_REGISTER(SceneRenderSettings)

}  // namespace engine
