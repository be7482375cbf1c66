#include "platform/ui/Selectable.h"

#include "platform/app/Screen.h"
#include "platform/core/LiveList.h"
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/UiLayout.h"

namespace engine {

Selectable::Selectable() {
  LiveList<Selectable>::Add(this);
}
Selectable::~Selectable() {
  LiveList<Selectable>::Remove(this);
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

bool Selectable::isSelected() const {
  EventSystem* es = EventSystem::current();
  return es && es->currentSelectedGameObject() == &gameObject();
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject().GetComponent<Graphic>();
}

glm::vec4 Selectable::Tint() const {
  if (!IsInteractable()) return disabledColor;
  if (pressed_) return pressedColor;
  if (isSelected()) return selectedColor;
  return normalColor;
}

Selectable* Selectable::Find(const Ref<Selectable>& explicitTarget, glm::vec2 dir) const {
  if (navigation == "None") return nullptr;
  if (navigation == "Explicit") {
    Selectable* s = explicitTarget.get();
    return s && s->IsInteractable() && FocusNavigation::WithinReach(s->gameObject()) ? s : nullptr;
  }
  const glm::vec2 screen = Screen::size();
  const auto mine = UiLayout::ScreenRect(gameObject(), screen);
  if (!mine) return nullptr;
  // Start from the middle of the edge that faces the direction.
  const glm::vec2 half = mine->size() * 0.5f;
  const glm::vec2 from = mine->center() + dir * half;
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : LiveList<Selectable>::All()) {
    if (s == this || !s->IsInteractable() || s->navigation == "None" ||
        !FocusNavigation::WithinReach(s->gameObject()))
      continue;
    const auto rect = UiLayout::ScreenRect(s->gameObject(), screen);
    if (!rect) continue;
    const glm::vec2 v = rect->center() - from;
    const float along = glm::dot(dir, v);
    if (along <= 0) continue;
    // Far along the direction and close overall: along / |v|^2 favours the nearest one in line.
    const float score = along / glm::dot(v, v);
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

}  // namespace engine
