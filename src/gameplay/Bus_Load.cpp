/*
 * Gives other code one access point to the scene's buses and camera rig, valid once Start has run.
 */
#include "gameplay/Bus_Load.h"

#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CameraRig.h"

engine::Camera& Bus_Load::DrivingCamera() const {
  // Found by position on each call, so reordering the rig's children changes which camera is
  // returned.
  return Cam->gameObject().GetChild(0).GetChild(0).RequireComponent<engine::Camera>();
}

void Bus_Load::Start() {
  Instance = this;
}

void Bus_Load::Describe(engine::TypeInfo<Bus_Load>& t) {
  t.field("Bus_1", &Bus_Load::Bus_1);
  t.field("Bus_2", &Bus_Load::Bus_2);
  t.field("Bus_3", &Bus_Load::Bus_3);
  t.field("Cam", &Bus_Load::Cam);
}

BUSGAME_REGISTER(Bus_Load)
