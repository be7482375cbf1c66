/*
 * Finds the engine's CameraChoice, or makes one and hands it to the engine to own.
 */
#include "platform/vehicle/CameraChoice.h"

#include <memory>

#include "platform/core/Engine.h"

namespace engine {

CameraChoice& CameraChoice::Of(Engine& engine) {
  if (auto* choice = engine.GetSystem<CameraChoice>()) return *choice;
  return static_cast<CameraChoice&>(engine.OwnSystem(std::make_unique<CameraChoice>()));
}

}  // namespace engine
