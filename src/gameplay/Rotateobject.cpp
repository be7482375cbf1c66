#include "gameplay/Rotateobject.h"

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
  transform().Rotate(kUp, speed * static_cast<float>(engine::Time::deltaTime));
}

void Rotateobject::Describe(engine::TypeInfo<Rotateobject>& t) {
  t.field("speed", &Rotateobject::speed);
}

BUSGAME_REGISTER(Rotateobject)
