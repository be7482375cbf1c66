/*
 * Turns a screen point into the element hit there and the control that takes the press.
 */
#include "platform/ui/UiHit.h"

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayout.h"

namespace engine {

UiHitResult UiHit(const Canvas& canvas, glm::vec2 point, glm::vec2 screen) {
  Object* object = UiLayout::HitAt(canvas, point, screen);
  if (!object) return {};
  Selectable* handler = object->GetComponentInParent<Selectable>();
  // The object is reported even without a control, which ends the search over canvases below.
  return {object, handler && handler->IsInteractable() ? handler : nullptr};
}

UiHitResult UiHit(glm::vec2 point, glm::vec2 screen) {
  const auto& canvases = UiLayout::RootCanvases();
  // RootCanvases lists the top canvas last, hence the reverse walk.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (UiHitResult hit = UiHit(**it, point, screen); hit.object) return hit;
  return {};
}

}  // namespace engine
