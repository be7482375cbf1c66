#pragma once
// Drives a shared material's wave animation from three values, every frame; every object that
// uses the material follows.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

class ShaderScript : public engine::Behaviour {
 public:
  std::string mat;  // the material, by its name in the material library
  float _Speed = 0.0f;
  float _Frequency = 0.302f;
  float _Amplitude = 0.46f;

  // Writes "_Speed", "_Frequency" and "_Amplitude", in that order.
  void Update() override;

  static void Describe(engine::TypeInfo<ShaderScript>& t);
};
