#include "gameplay/Rotateobject.h"

#include <bit>
#include <cstdint>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {
const glm::vec3 kUp{0, 1, 0};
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
  t.localRotation = glm::normalize(t.localRotation.get() * step_);
}

void Rotateobject::Describe(engine::TypeInfo<Rotateobject>& t) {
  t.field("speed", &Rotateobject::speed);
}

BUSGAME_REGISTER(Rotateobject)
