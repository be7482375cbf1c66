#pragma once
// Slider: a value between minValue and maxValue, dragged by the pointer from left to right or
// set by code. SetValue clamps (and rounds with wholeNumbers) and, when the value changes,
// calls onValueChanged with the new value (bindings marked dynamic receive it). A value that
// doesn't change calls nothing; SetValueWithoutNotify never calls. Code may set the value of a
// slider that is hidden or not interactable; only the pointer needs IsInteractable().
// fillRect and handleRect, when set, follow the value (their UiRect anchors), as drawn bars do.
#include "platform/core/BindingList.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  BindingList onValueChanged;
  Ref<Object> fillRect;
  Ref<Object> handleRect;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 between minValue and maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  // The pointer at this screen point: the value under it across the slider's rect.
  void SetValueFromScreenPoint(glm::vec2 point, glm::vec2 screenSize);

  void Awake() override;

  static void Describe(TypeInfo<Slider>& t);

 private:
  float Constrain(float v) const;
  void UpdateVisuals();

  float value_ = 0.0f;
};

}  // namespace engine
