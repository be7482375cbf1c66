#include "platform/ui/UiHit.h"

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayout.h"

namespace engine {

UiHitResult UiHit(const Canvas& canvas, glm::vec2 point, glm::vec2 screen) {
  const std::vector<UiElement> elements = UiLayout::Collect(canvas, screen);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    const bool catches = it->focusRing ? false
                         : it->graphic ? it->graphic->raycastTarget
                                       : it->selectable != nullptr;
    if (!catches || !it->rect.Contains(point)) continue;
    Selectable* handler = it->object->GetComponentInParent<Selectable>();
    return {it->object, handler && handler->IsInteractable() ? handler : nullptr};
  }
  return {};
}

UiHitResult UiHit(glm::vec2 point, glm::vec2 screen) {
  const auto canvases = UiLayout::RootCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (UiHitResult hit = UiHit(**it, point, screen); hit.object) return hit;
  return {};
}

}  // namespace engine
