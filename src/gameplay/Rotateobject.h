#pragma once
// A prop that spins about its local vertical axis, from a random start angle.
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

class Rotateobject : public engine::Behaviour {
 public:
  float speed = 0;  // degrees per second of game time

  // Turns to a random angle from 0 to 360 degrees, so neighbouring props don't spin in step.
  void Start() override;
  void Update() override;

  static void Describe(engine::TypeInfo<Rotateobject>& t);

 private:
  // The turn of one frame and the angle it was made for: made again when the frame's angle
  // changes (its speed or the frame time), the same rotation each frame otherwise.
  float stepDegrees_ = 0;
  glm::quat step_{1, 0, 0, 0};
};
