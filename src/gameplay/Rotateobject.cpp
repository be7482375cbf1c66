#include "gameplay/Rotateobject.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {

const glm::vec3 kUp{0, 1, 0};

bool PlusZero(float v) {
  return std::bit_cast<std::uint32_t>(v) == 0;
}

// normalize(q * step), as glm works it out, for a step about +Y (its x and z are +0 or -0). When
// q too turns about +Y alone (x and z +0) and the step by less than half a turn (w positive), the
// product's x and z come to +0 and its w and y to two terms each: the other terms are zeros, which
// leave the sums as they are; the length is that of w and y alone.
glm::quat Turned(const glm::quat& q, const glm::quat& step) {
  if (PlusZero(q.x) && PlusZero(q.z) && step.w > 0) {
    const float w = q.w * step.w - q.y * step.y;
    const float y = (q.w * step.y + q.y * step.w) + 0.0f;  // + 0: a -0 sum comes to +0, as there
    const float length = std::sqrt(w * w + y * y);
    if (length > 0) {
      const float inverse = 1.0f / length;
      return glm::quat(w * inverse, 0.0f, y * inverse, 0.0f);
    }
  }
  return glm::normalize(q * step);
}

}  // namespace

void Rotateobject::Start() {
  transform().Rotate(kUp, engine::Random::Range(0.0f, 360.0f));
}

void Rotateobject::Update() {
  const float degrees = speed * static_cast<float>(engine::Time::deltaTime);
  if (std::bit_cast<std::uint32_t>(degrees) != std::bit_cast<std::uint32_t>(stepDegrees_)) {
    stepDegrees_ = degrees;
    step_ = glm::angleAxis(glm::radians(degrees), glm::normalize(kUp));  // as Transform::Rotate
  }
  engine::Transform& t = transform();
  t.localRotation = Turned(t.localRotation.get(), step_);
}

void Rotateobject::Describe(engine::TypeInfo<Rotateobject>& t) {
  t.field("speed", &Rotateobject::speed);
}

BUSGAME_REGISTER(Rotateobject)
