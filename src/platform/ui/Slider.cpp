/*
 * Holds a value within its limits and mirrors it in the anchors of the fill and the handle. A
 * pointer position becomes a share of the rect's width, then a value for SetValue, which
 * constrains and stores it, moves the visuals and calls the bindings last, so they find the slider
 * up to date. Awake does the same for the starting value without calling them.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"

namespace engine {

float Slider::Constrain(float v) const {
  // std::clamp needs its lower bound first, and minValue may be the larger one.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  // NaN equals nothing, itself included, so the check for an unchanged value would not stop it.
  if (std::isnan(v)) return;
  const float next = Constrain(v);
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  if (std::isnan(v)) return;
  value_ = Constrain(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero below.
  if (maxValue == minValue) return 0.0f;
  // Reversed limits work too: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetValueFromScreenPoint(glm::vec2 point, glm::vec2 screenSize) {
  const auto rect = UiLayout::ScreenRect(gameObject(), screenSize);
  if (!rect || rect->size().x <= 0) return;
  SetNormalizedValue((point.x - rect->min.x) / rect->size().x);
}

void Slider::Awake() {
  SetValueWithoutNotify(value_);
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  if (Object* fill = fillRect.get())
    if (auto* r = fill->GetComponent<UiRect>()) {
      r->anchorMin = glm::vec2(0.0f, r->anchorMin.get().y);
      r->anchorMax = glm::vec2(t, r->anchorMax.get().y);
    }
  if (Object* handle = handleRect.get())
    if (auto* r = handle->GetComponent<UiRect>()) {
      // Both x anchors sit at t, so the handle moves, whereas the fill stretches from 0 to t.
      r->anchorMin = glm::vec2(t, r->anchorMin.get().y);
      r->anchorMax = glm::vec2(t, r->anchorMax.get().y);
    }
}

void Slider::Describe(TypeInfo<Slider>& t) {
  DescribeSelectable(t);
  t.field("value", &Slider::value_);
  t.field("minValue", &Slider::minValue);
  t.field("maxValue", &Slider::maxValue);
  t.field("wholeNumbers", &Slider::wholeNumbers);
  t.field("onValueChanged", &Slider::onValueChanged);
  t.field("fillRect", &Slider::fillRect);
  t.field("handleRect", &Slider::handleRect);
  t.op("SetValue", &Slider::SetValue);
}

BUSGAME_REGISTER(Slider)

}  // namespace engine
