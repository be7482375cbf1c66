#include "platform/core/Transform.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine {

namespace {

bool PlusZero(float v) {
  return std::bit_cast<std::uint32_t>(v) == 0;
}

}  // namespace

glm::quat EulerDegrees(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  // A turn about one axis alone (a figure's limbs, a yaw): the product below comes to the half
  // angle's cosine and sine, with +0 for the other two axes, bit for bit.
  const int axis = PlusZero(r.x) ? (PlusZero(r.y) ? 2 : 1) : 0;
  const float half = r[axis] * 0.5f;
  if (PlusZero(r.x) + PlusZero(r.y) + PlusZero(r.z) == 2 && half != 0) {
    glm::quat q(std::cos(half), 0.0f, 0.0f, 0.0f);
    q[axis] = std::sin(half);
    return q;
  }
  // Applied as roll (Z), then pitch (X), then yaw (Y).
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 ToEulerDegrees(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m = Ry * Rx * Rz; m[col][row].
  const float sx = -m[2][1];
  const float x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i)
    if (deg[i] < 0) deg[i] += 360.0f;
  return deg;
}

namespace {

std::uint64_t g_changeClock = 0;

}  // namespace

std::uint64_t Transform::ChangeClock() {
  return g_changeClock;
}

void Transform::Changed() {
  if (laidOut_) ++layoutClock_;
  Mark(++g_changeClock);
}

// Descendants of a transform that is already out of date are out of date too (and listed if
// watched), so the walk stops there.
void Transform::Mark(std::uint64_t stamp) {
  stamp_ = stamp;
  if (dirty_) return;
  dirty_ = true;
  if (watchers_ > 0 && !listed_) {
    listed_ = true;
    owner_.engine().NoteMoved(owner_);
  }
  for (Object* c : owner_.children()) {
    Transform& t = c->transform();
    if (!t.dirty_) t.Mark(stamp);
  }
}

void Transform::Watch() {
  ++watchers_;
  world();  // out of date while not listed would miss a change
}

void Transform::Unwatch() {
  if (watchers_ > 0) --watchers_;
}

void Transform::Unlisted() {
  listed_ = false;
  world();
}

const Transform::Pose& Transform::world() const {
  if (!dirty_) return world_;
  if (Object* p = owner_.parent()) {
    const Pose& pw = p->transform().world();
    world_.position = pw.position + pw.rotation * (pw.scale * localPosition.value_);
    world_.rotation = pw.rotation * localRotation.value_;
    world_.scale = pw.scale * localScale.value_;
  } else {
    world_ = {localPosition.value_, localRotation.value_, localScale.value_};
  }
  dirty_ = false;
  return world_;
}

glm::mat4 Transform::localToWorld() const {
  const Pose& w = world();
  glm::mat4 m = glm::mat4_cast(w.rotation);
  m[0] *= w.scale.x;
  m[1] *= w.scale.y;
  m[2] *= w.scale.z;
  m[3] = glm::vec4(w.position, 1.0f);
  return m;
}

glm::mat4 Transform::worldToLocal() const {
  return glm::inverse(localToWorld());
}

void Transform::SetPosition(const glm::vec3& world) {
  if (Object* p = owner_.parent()) {
    localPosition = p->transform().InverseTransformPoint(world);
  } else {
    localPosition = world;
  }
}

void Transform::SetRotation(const glm::quat& world) {
  if (Object* p = owner_.parent()) {
    localRotation = glm::normalize(glm::inverse(p->transform().rotation()) * world);
  } else {
    localRotation = glm::normalize(world);
  }
}

glm::vec3 Transform::localEulerAngles() const {
  return ToEulerDegrees(localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
  localRotation = EulerDegrees(d);
}
glm::vec3 Transform::eulerAngles() const {
  return ToEulerDegrees(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
  SetRotation(EulerDegrees(d));
}

void Transform::Rotate(const glm::vec3& axis, float degrees) {
  localRotation = glm::normalize(localRotation.get() *
                                 glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& upHint) {
  glm::vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = upHint;
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // quatLookAtLH points +Z at dir.
  SetRotation(glm::quatLookAtLH(dir, up));
}

glm::vec3 Transform::forward() const {
  return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
  return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
  return rotation() * glm::vec3(0, 1, 0);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  const Pose& w = world();
  return w.position + w.rotation * (w.scale * local);
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  const Pose& w = this->world();
  return (glm::inverse(w.rotation) * (world - w.position)) / w.scale;
}

}  // namespace engine
