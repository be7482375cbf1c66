#pragma once
// CameraRig: the third-person driving camera. In LateUpdate it moves its object smoothly to
// `distance` metres behind its target (along the target's heading on the ground plane) and
// `height` metres above it, and turns it to look at the point `lookHeight` above the target.
// The first frame after it is enabled it goes there at once.
//
// Structure: the rig object carries this behaviour; its first child's first child carries the
// driving Camera (rig / pivot / camera), which rides along. Switching that Camera off lets
// another camera show.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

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

  void OnEnable() override;
  void LateUpdate() override;

  static void Describe(TypeInfo<CameraRig>& t);

 private:
  bool placed_ = false;
  Ref<CarController> found_;  // the car followed when `target` is empty
};

}  // namespace engine
