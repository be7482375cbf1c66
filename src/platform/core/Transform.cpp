#include "platform/core/Transform.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// Called when this transform went from up to date to out of date. Descendants of a transform
// that is already out of date are out of date too (and listed if watched), so the walk stops
// there; one whose own field was written is widened to all fields, as its parent changed. Once
// every child is out of date in all fields, the walk is not needed until one recomposes.
void Transform::MarkBelow() {
  if (watchers_ > 0 && !listed_) List();
  if (childrenMarked_) return;
  childrenMarked_ = true;
  for (Object* c : owner_.children()) {
    Transform& t = c->transform();
    if (t.dirty_ != 0) {
      t.dirty_ = kAll;
      continue;
    }
    t.stamp_ = stamp_;
    t.dirty_ = kAll;
    if (t.watchers_ > 0 || !t.childrenMarked_) t.MarkBelow();
  }
}

void Transform::List() {
  listed_ = true;
  owner_.engine().NoteMoved(owner_);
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

void Transform::Recompose() const {
  const std::uint8_t fields = dirty_;
  if (Object* p = owner_.parent()) {
    const Transform& pt = p->transform();
    const Pose& pw = pt.world();
    pt.childrenMarked_ = false;
    if (fields & kPosition)
      world_.position = pw.position + pw.rotation * (pw.scale * localPosition.value_);
    if (fields & kRotation) world_.rotation = pw.rotation * localRotation.value_;
    if (fields & kScale) world_.scale = pw.scale * localScale.value_;
  } else {
    if (fields & kPosition) world_.position = localPosition.value_;
    if (fields & kRotation) world_.rotation = localRotation.value_;
    if (fields & kScale) world_.scale = localScale.value_;
  }
  if (fields & kRotation) inverseStale_ = true;
  dirty_ = 0;
}

const glm::quat& Transform::inverseRotation() const {
  const glm::quat& rotation = world().rotation;
  if (inverseStale_) {
    inverse_ = glm::inverse(rotation);
    inverseStale_ = false;
  }
  return inverse_;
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
    localRotation = glm::normalize(p->transform().inverseRotation() * world);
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
  // glm::length, then glm::normalize (the direction times one over that length).
  const float length = std::sqrt(glm::dot(dir, dir));
  if (length < 1e-6f) return;
  dir *= 1.0f / length;
  // glm::normalize leaves the plain up (0, 1, 0) as it is, bit for bit.
  static constexpr glm::vec3 kUp(0, 1, 0);
  const bool plainUp = std::memcmp(&upHint, &kUp, sizeof kUp) == 0;
  glm::vec3 up = upHint;
  if (std::abs(glm::dot(dir, plainUp ? kUp : glm::normalize(up))) > 0.9999f)
    up = glm::vec3(0, 0, 1);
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
  const glm::quat& inverse = inverseRotation();
  const Pose& w = world_;
  return (inverse * (world - w.position)) / w.scale;
}

}  // namespace engine
