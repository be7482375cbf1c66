#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Screen.h"
#include "platform/core/LiveList.h"
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiTree.h"

namespace engine {

Selectable::Selectable() {
  LiveList<Selectable>::Add(this);
  UiTree::ComponentsChanged();
}
Selectable::~Selectable() {
  LiveList<Selectable>::Remove(this);
  UiTree::ComponentsChanged();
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
  const glm::vec2 from = mine->center() + dir * (mine->size() * 0.5f);
  const glm::vec2 across{dir.y, -dir.x};
  // The gap between two spans on one axis (0 when they overlap).
  const auto gap = [](float aMin, float aMax, float bMin, float bMax) {
    return std::max({0.0f, bMin - aMax, aMin - bMax});
  };
  const int axis = dir.x != 0 ? 0 : 1, side = 1 - axis;
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : LiveList<Selectable>::All()) {
    if (s == this || !s->IsInteractable() || s->navigation == "None" ||
        !FocusNavigation::WithinReach(s->gameObject()))
      continue;
    const auto rect = UiLayout::ScreenRect(s->gameObject(), screen);
    if (!rect || glm::dot(dir, rect->center() - from) <= 0) continue;
    // Nearest first: the gap to it along the direction plus twice the gap beside it (a control
    // in this one's row or column has none), then the one most in line.
    const float ahead = gap(mine->min[axis], mine->max[axis], rect->min[axis], rect->max[axis]);
    const float beside = gap(mine->min[side], mine->max[side], rect->min[side], rect->max[side]);
    const float offset = std::abs(glm::dot(across, rect->center() - mine->center()));
    const float score = ahead + 2 * beside + 0.01f * offset;
    if (!best || score < bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

}  // namespace engine
