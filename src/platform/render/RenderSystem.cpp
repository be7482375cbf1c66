/*
 * Empties the material library and restores the default render settings whenever a RenderSystem is
 * constructed.
 */
#include "platform/render/RenderSystem.h"

#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderSettings.h"

namespace engine {

RenderSystem::RenderSystem(Engine&) {
  MaterialLibrary::Clear();
  RenderSettings::Reset();
}

BUSGAME_REGISTER_SYSTEM(RenderSystem, Render)

}  // namespace engine
