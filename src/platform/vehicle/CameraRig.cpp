/*
 * Places the rig in LateUpdate, either at the driver's eye or trailing the followed object at a
 * set distance and height. That object is target or, without one, an active car, looked up again
 * once the found one is gone or disabled. A view switch is stored in CameraChoice, and the next
 * rig's Awake prefers it to its own driverSeat.
 */
#include "platform/vehicle/CameraRig.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CameraChoice.h"
#include "platform/vehicle/CarController.h"

namespace engine {

void CameraRig::Awake() {
  if (const auto seat = CameraChoice::Of(engine()).driverSeat) driverSeat = *seat;
}

void CameraRig::OnEnable() {
  // The first trailing frame after enabling jumps to its place instead of gliding there from an
  // old one.
  placed_ = false;
}

void CameraRig::LateUpdate() {
  const Object* followed = target.get();
  if (!followed) {
    if (!found_ || !found_->isActiveAndEnabled()) found_ = CarController::FindActive(engine());
    const CarController* car = found_.get();
    if (!car) return;
    followed = &car->gameObject();
  }
  if (Input::GetKeyDown(CameraKey()) && followed->activeInHierarchy() && DrivingCameraShows())
    SwitchView();
  const Transform& t = followed->transform();
  if (driverSeat) {
    transform().SetPosition(t.position() + t.rotation() * driverEye);
    transform().SetRotation(t.rotation());
    return;
  }
  glm::vec3 heading = t.forward();
  heading.y = 0.0f;
  // Pointing straight up or down leaves no horizontal heading, and normalizing it would divide by
  // zero, so world +z stands in.
  heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : glm::vec3(0, 0, 1);
  const glm::vec3 focus = t.position();
  const glm::vec3 wanted = focus - heading * distance + glm::vec3(0, height, 0);
  glm::vec3 at = wanted;
  if (placed_) {
    // Exponential smoothing: about the same path at any frame step.
    const float k = 1.0f - std::exp(-followSpeed * static_cast<float>(Time::deltaTime));
    // With followSpeed 5 and a 0.1 s step, k is 1 - e^-0.5, about 0.39; two 0.05 s steps leave the
    // same 0.61 of the gap.
    at = glm::mix(transform().position(), wanted, k);
  }
  placed_ = true;
  transform().SetPosition(at);
  transform().LookAt(focus + glm::vec3(0, lookHeight, 0));
}

void CameraRig::SwitchView() {
  driverSeat = !driverSeat;
  CameraChoice::Of(engine()).driverSeat = driverSeat;
  placed_ = false;  // back behind the bus at once, not flying out of the seat
}

Key CameraRig::CameraKey() {
  // One higher than the bindings' revision, so that revision 0 is stored as 1 and a stored 0 never
  // matches.
  const std::uint64_t revision = KeyBindings::revision() + 1;
  if (cameraKeyRevision_ != revision) {
    cameraKey_ = KeyBindings::Current().KeyFor("camera");
    cameraKeyRevision_ = revision;
  }
  return cameraKey_;
}

// The rig's camera (first child's first child) shows; a rig without one switches at any time.
bool CameraRig::DrivingCameraShows() const {
  const Object& rig = gameObject();
  if (rig.childCount() == 0 || rig.GetChild(0).childCount() == 0) return true;
  const auto* camera = rig.GetChild(0).GetChild(0).GetComponent<Camera>();
  return !camera || camera->isActiveAndEnabled();
}

void CameraRig::Describe(TypeInfo<CameraRig>& t) {
  t.field("target", &CameraRig::target);
  t.field("distance", &CameraRig::distance);
  t.field("height", &CameraRig::height);
  t.field("lookHeight", &CameraRig::lookHeight);
  t.field("followSpeed", &CameraRig::followSpeed);
  t.field("driverSeat", &CameraRig::driverSeat);
  t.field("driverEye", &CameraRig::driverEye);
  t.op("SwitchView", &CameraRig::SwitchView);
}

BUSGAME_REGISTER(CameraRig)

}  // namespace engine
