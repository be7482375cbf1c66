#pragma once
// A prop that spins about any of its local axes at one rate.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class ObjectRotation : public engine::Behaviour {
 public:
  float speed = 0;  // degrees per second of game time, for each enabled axis
  bool x = false;
  bool y = false;
  bool z = false;

  // The last one started; nothing reads it.
  static inline engine::Ref<ObjectRotation> Instance;

  void Start() override;
  // One rotation per enabled axis, in the order x, y, z.
  void Update() override;

  static void Describe(engine::TypeInfo<ObjectRotation>& t);
};
