#pragma once
// CameraRig: the driving camera, with two views the player switches between with the "camera"
// key (KeyBindings; C, and the gamepad's Back) while the driving camera shows.
// - The chase view (the default): in LateUpdate it moves its object smoothly to `distance`
//   metres behind its target (along the target's heading on the ground plane) and `height`
//   metres above it, and turns it to look at the point `lookHeight` above the target. The first
//   frame after it is enabled, and after a switch to it, it goes there at once.
// - The driver's seat (`driverSeat`): it sits at `driverEye` in the target's own frame and looks
//   where the target faces, riding with every pitch and roll.
// The choice stays while other cameras take the screen (cut scenes, stops) and shows again when
// the driving camera comes back, and for the rest of the session (CameraChoice): a rig made by
// a later scene load opens in the view last chosen.
//
// Structure: the rig object carries this behaviour; its first child's first child carries the
// driving Camera (rig / pivot / camera), which rides along. Switching that Camera off lets
// another camera show.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Key.h"

namespace engine {

class CarController;
class Object;

class CameraRig : public Behaviour {
 public:
  // The object followed; empty: the object of the first enabled car on an active object.
  Ref<Object> target;
  float distance = 12.0f;    // m behind the target
  float height = 4.0f;       // m above the target
  float lookHeight = 1.5f;   // m above the target's origin, the point looked at
  float followSpeed = 5.0f;  // 1/s: the share of the remaining way covered per second
  bool driverSeat = false;   // the view: false behind the target, true from the driver's seat
  // The driver's eyes in the target's frame (+Z forward): the bus's seat, front left.
  glm::vec3 driverEye{-0.7f, 2.3f, 5.6f};

  // Switches between the chase view and the driver's seat.
  void SwitchView();

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  static void Describe(TypeInfo<CameraRig>& t);

 private:
  bool DrivingCameraShows() const;
  // The key bound to "camera", resolved again when the bindings change.
  Key CameraKey();

  bool placed_ = false;
  Key cameraKey_ = Key::None;
  std::uint64_t cameraKeyRevision_ = 0;  // KeyBindings::revision() + 1 when resolved; 0: never
  Ref<CarController> found_;             // the car followed when `target` is empty
};

}  // namespace engine
