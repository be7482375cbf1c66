/*
 * Drives a button's press effect through its local scale: Awake records the full size, the button
 * operations jump to the pressed size, and FixedUpdate grows it back while GO is set.
 */
#include "gameplay/ButtonAnimation.h"

#include "platform/core/Transform.h"

void ButtonAnimation::Awake() {
  const glm::vec3 scale = transform().localScale;
  initial_size_x = scale.x;
  initial_size_y = scale.y;
}

void ButtonAnimation::Go() {
  GO = true;
  SetPressedSize();
}

void ButtonAnimation::Go_Press() {
  // With GO cleared, FixedUpdate leaves the button small until Go or Go_Release sets it again.
  GO = false;
  SetPressedSize();
}

void ButtonAnimation::Go_Release() {
  GO = true;
  SetPressedSize();
}

void ButtonAnimation::FixedUpdate() {
  if (!GO) return;
  const glm::vec3 scale = transform().localScale;
  // Only y decides the end. From 0.5 of full size at speed 1.15, four steps reach about 0.87 and
  // the fifth about 1.006; the sixth snaps back to exactly 1.
  if (scale.y < initial_size_y) {
    transform().localScale = {scale.x * speed, scale.y * speed, 1.0f};
  } else {
    transform().localScale = {initial_size_x, initial_size_y, 1.0f};
    GO = false;
  }
}

void ButtonAnimation::SetPressedSize() {
  transform().localScale = {factor * initial_size_x, factor * initial_size_y, 1.0f};
}

void ButtonAnimation::Describe(engine::TypeInfo<ButtonAnimation>& t) {
  t.field("initial_size_x", &ButtonAnimation::initial_size_x);
  t.field("initial_size_y", &ButtonAnimation::initial_size_y);
  t.field("factor", &ButtonAnimation::factor);
  t.field("speed", &ButtonAnimation::speed);
  t.field("GO", &ButtonAnimation::GO);
  t.op("Go", &ButtonAnimation::Go);
  t.op("Go_Press", &ButtonAnimation::Go_Press);
  t.op("Go_Release", &ButtonAnimation::Go_Release);
}

BUSGAME_REGISTER(ButtonAnimation)
