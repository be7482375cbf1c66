#include "platform/vehicle/CameraRig.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/vehicle/CarController.h"

namespace engine {

void CameraRig::OnEnable() {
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
  const Transform& t = followed->transform();
  glm::vec3 heading = t.forward();
  heading.y = 0.0f;
  heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : glm::vec3(0, 0, 1);
  const glm::vec3 focus = t.position();
  const glm::vec3 wanted = focus - heading * distance + glm::vec3(0, height, 0);
  glm::vec3 at = wanted;
  if (placed_) {
    // Exponential smoothing: about the same path at any frame step.
    const float k = 1.0f - std::exp(-followSpeed * static_cast<float>(Time::deltaTime));
    at = glm::mix(transform().position(), wanted, k);
  }
  placed_ = true;
  transform().SetPosition(at);
  transform().LookAt(focus + glm::vec3(0, lookHeight, 0));
}

void CameraRig::Describe(TypeInfo<CameraRig>& t) {
  t.field("target", &CameraRig::target);
  t.field("distance", &CameraRig::distance);
  t.field("height", &CameraRig::height);
  t.field("lookHeight", &CameraRig::lookHeight);
  t.field("followSpeed", &CameraRig::followSpeed);
}

BUSGAME_REGISTER(CameraRig)

}  // namespace engine
