/*
 * Turns the object each frame by speed times the frame's game time, so the rate doesn't depend on
 * the frame rate: at speed 90, a 0.02 second frame gives 1.8 degrees per enabled axis.
 */
#include "gameplay/ObjectRotation.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void ObjectRotation::Start() {
  Instance = this;
}

void ObjectRotation::Update() {
  const float angle = speed * static_cast<float>(engine::Time::deltaTime);
  if (x) transform().Rotate({1, 0, 0}, angle);
  if (y) transform().Rotate({0, 1, 0}, angle);
  if (z) transform().Rotate({0, 0, 1}, angle);
}

void ObjectRotation::Describe(engine::TypeInfo<ObjectRotation>& t) {
  t.field("speed", &ObjectRotation::speed);
  t.field("x", &ObjectRotation::x);
  t.field("y", &ObjectRotation::y);
  t.field("z", &ObjectRotation::z);
}

BUSGAME_REGISTER(ObjectRotation)
