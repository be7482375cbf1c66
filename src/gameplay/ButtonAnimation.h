#pragma once
// A button that shrinks while pressed and springs back to its size after release, growing by
// `speed` per physics step. Sizes are the object's local x and y scale; z is always 1.
#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

class ButtonAnimation : public engine::Behaviour {
 public:
  float initial_size_x = 0;  // local scale when the scene creates it
  float initial_size_y = 0;
  float factor = 0.5f;  // pressed size relative to the initial size
  float speed = 1.15f;  // growth factor per physics step while springing back
  bool GO = false;      // true while springing back

  void Awake() override;
  // Bound to the button's events.
  void Go();
  void Go_Press();
  void Go_Release();
  // Grows while GO; once the y scale has reached the initial size, snaps to it exactly.
  void FixedUpdate() override;

  static void Describe(engine::TypeInfo<ButtonAnimation>& t);

 private:
  void SetPressedSize();
};
