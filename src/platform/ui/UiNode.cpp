/*
 * Lays UI rects out from the canvas down, keeping each rect unscaled while origin and scale gather
 * the chain's scaling, and turns them into screen pixels last.
 */
#include "platform/ui/UiNode.h"

#include "platform/core/Object.h"
#include "platform/ui/UiRect.h"

namespace engine {

UiNode UiNode::Root(glm::vec2 screen, float canvasScale) {
  UiNode n;
  n.max = screen / canvasScale;
  return n;
}

UiNode UiNode::Child(const Object& child) const {
  return Child(child, child.GetComponent<UiRect>());
}

UiNode UiNode::Child(const Object& child, const UiRect* r) const {
  UiNode n;
  glm::vec2 pivotPoint;
  if (r) {
    const glm::vec2 span = max - min;
    const glm::vec2 aMin = min + r->anchorMin.get() * span;
    const glm::vec2 aMax = min + r->anchorMax.get() * span;
    const glm::vec2 size = (aMax - aMin) + r->sizeDelta.get();
    pivotPoint = aMin + (aMax - aMin) * r->pivot.get() + r->anchoredPosition.get();
    n.min = pivotPoint - r->pivot.get() * size;
    n.max = n.min + size;
  } else {
    n.min = min;
    n.max = max;
    pivotPoint = (n.min + n.max) * 0.5f;
  }
  const glm::vec2 s(child.transform().localScale.get());
  // Keeps the pivot in place: with scale 1, origin 0, s 0.5 and the pivot at 100, origin becomes
  // 50, and 50 + 0.5 * 100 is 100 again.
  n.origin = origin + scale * (pivotPoint - s * pivotPoint);
  n.scale = scale * s;
  return n;
}

UiBox UiNode::ToScreen(float canvasScale) const {
  const glm::vec2 a = (origin + scale * min) * canvasScale;
  const glm::vec2 b = (origin + scale * max) * canvasScale;
  // A negative scale swaps the corners, so they are sorted again.
  return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace engine
