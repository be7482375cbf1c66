/*
 * Turns an object's pose and box collider into a rectangle on the ground, reusing the last result,
 * or just its rotated parts, while their inputs hold still; a car driving straight only has its
 * offset added to the new position.
 */
#include "platform/traffic/CarPrint.h"

#include <cmath>
#include <cstring>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"

namespace engine {
namespace {

// Stricter than ==: 0.0 and -0.0 differ, so a reused result matches a fresh one exactly, and an
// unchanged NaN still counts as the same.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

const Footprint& CarPrint::Of(const Object& object) {
  const Transform& t = object.transform();
  const auto* box = object.GetComponent<BoxCollider>();
  const bool boxSame =
      box == box_ && (!box || (SameBits(box->size, size_) && SameBits(box->center, centre_)));
  if (stamp_ != 0 && stamp_ == t.changeStamp() && boxSame) return print_;
  const Transform::Pose& w = t.world();
  glm::vec3 local(0.0f);
  Footprint f;
  // Without a box the default size stays and the centre is the origin. A mirrored scale still
  // gives positive halves: size 4, scale -1 gives 2.
  if (box) {
    f.halfLength = 0.5f * std::abs(box->size.z * w.scale.z);
    f.halfWidth = 0.5f * std::abs(box->size.x * w.scale.x);
    local = box->center * w.scale;
    size_ = box->size;
    centre_ = box->center;
  }
  box_ = box;
  if (!turned_ || !SameBits(w.rotation, rotation_) || !SameBits(local, local_)) {
    rotation_ = w.rotation;
    local_ = local;
    offset_ = w.rotation * local;
    const glm::vec3 ahead = w.rotation * glm::vec3(0, 0, 1);
    const glm::vec2 forward(ahead.x, ahead.z);
    // Pointing straight up or down leaves no ground heading to normalize, so +Z stands in.
    forward_ = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec2(0, 1);
    turned_ = true;
  }
  const glm::vec3 centre = w.position + offset_;
  f.centre = {centre.x, centre.z};
  f.forward = forward_;
  f.right = {forward_.y, -forward_.x};  // +X for a heading of +Z
  print_ = f;
  stamp_ = t.changeStamp();  // the pose was read: any later change restamps it
  return print_;
}

// Returned by value, as Of's reference points into the local print.
Footprint CarPrint::Fresh(const Object& object) {
  CarPrint print;
  return print.Of(object);
}

}  // namespace engine
