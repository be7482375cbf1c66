/*
 * Lists the live cameras, picks the one to show and builds its matrices. Enabling a camera stamps
 * it with a rising number, which settles ties between equal depths.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/LiveList.h"
#include "platform/core/Object.h"

namespace engine {
namespace {

std::uint64_t NextEnableOrder() {
  // One counter serves all cameras; it starts at 1, above the 0 of a camera never enabled.
  static std::uint64_t order = 0;
  return ++order;
}

}  // namespace

Camera::Camera() {
  LiveList<Camera>::Add(this);
}
Camera::~Camera() {
  LiveList<Camera>::Remove(this);
}

const std::vector<Camera*>& Camera::All() {
  return LiveList<Camera>::All();
}

Camera* Camera::Active() {
  Camera* best = nullptr;
  for (Camera* c : All()) {
    if (!c->isActiveAndEnabled()) continue;
    // Depth outranks order: depths 0, 1, 1 with orders 3, 1, 2 give the third camera.
    if (!best || c->depth > best->depth ||
        (c->depth == best->depth && c->enabledOrder_ > best->enabledOrder_))
      best = c;
  }
  return best;
}

void Camera::OnEnable() {
  enabledOrder_ = NextEnableOrder();
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  const glm::vec3 eye = t.position();
  // lookAtLH takes a point to look at, not a direction, hence eye plus forward.
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  // glm expects radians, while fieldOfView holds degrees.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

void Camera::Describe(TypeInfo<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClipPlane", &Camera::nearClipPlane);
  t.field("farClipPlane", &Camera::farClipPlane);
  t.field("depth", &Camera::depth);
  t.field("clearFlags", &Camera::clearFlags);
  t.field("backgroundColor", &Camera::backgroundColor);
}

BUSGAME_REGISTER(Camera)

}  // namespace engine
