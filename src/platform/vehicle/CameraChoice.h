#pragma once
// CameraChoice: the driving camera's view the player last chose with the camera key, kept by the
// engine for the whole session, so that a restart or the next level (a scene load, which makes a
// new CameraRig) opens in the same view. It is not saved: a new run starts in the scene's view.
#include <optional>

#include "platform/core/System.h"

namespace engine {

class Engine;

class CameraChoice : public System {
 public:
  // The engine's choice; made (empty) on first use.
  static CameraChoice& Of(Engine& engine);

  // Unset until the player switches the view for the first time.
  std::optional<bool> driverSeat;
};

}  // namespace engine
