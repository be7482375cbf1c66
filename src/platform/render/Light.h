#pragma once
// Light: a light source on its object. type is "Directional" (shines along the object's +Z),
// "Point" or "Spot" (cone of spotAngle degrees along +Z); range limits point and spot lights.
// A disabled light, or one on an inactive object, lights nothing.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

class Light : public Behaviour {
 public:
  Light();
  ~Light() override;

  std::string type = "Directional";
  glm::vec4 color{1.0f, 0.957f, 0.839f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;

  static const std::vector<Light*>& All();

  static void Describe(TypeInfo<Light>& t);
};

}  // namespace engine
