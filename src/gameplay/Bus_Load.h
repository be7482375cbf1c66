#pragma once
// The bus loader: publishes the three bus models and the driving camera rig of the gameplay
// scene. Level setup activates and places the chosen bus.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
class Camera;
class CameraRig;
}  // namespace engine

class Bus_Load : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> Bus_1;  // driven when carNumber is 1
  engine::Ref<engine::Object> Bus_2;
  engine::Ref<engine::Object> Bus_3;
  // The driving camera rig. The driving camera is the camera on its first child's first child.
  engine::Ref<engine::CameraRig> Cam;

  // Published at start-up. Never cleared.
  static inline engine::Ref<Bus_Load> Instance;

  // The driving camera: the camera on the first child of the first child of Cam. Disabling it
  // lets a boarding, alighting or cut-scene camera show; enabling it returns to driving.
  engine::Camera& DrivingCamera() const;

  void Start() override;

  static void Describe(engine::TypeInfo<Bus_Load>& t);
};
