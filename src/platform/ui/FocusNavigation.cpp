/*
 * Decides which control has keyboard focus and moves it. Settle keeps or replaces the focus, using
 * the scopes' opening numbers and the return list they fill on closing; Step and Move shift it
 * from a control that is still usable. Their changes go through Focus, which also records the
 * control's rect and tells every open scope around it, so that a later Settle knows where the
 * focus was.
 */
#include "platform/ui/FocusNavigation.h"

#include <vector>

#include "platform/app/Screen.h"
#include "platform/core/LiveList.h"
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayout.h"

namespace engine {
namespace {

// The order of the live list is kept, because Step takes its neighbours from it.
std::vector<Selectable*> Reachable() {
  std::vector<Selectable*> out;
  for (Selectable* s : LiveList<Selectable>::All())
    if (FocusNavigation::CanFocus(*s) && FocusNavigation::WithinReach(s->gameObject()))
      out.push_back(s);
  return out;
}

// The control's rect on screen when it can take the focus (FocusNavigation::CanFocus).
std::optional<UiBox> FocusRect(const Selectable& control) {
  if (!control.IsInteractable() || control.navigation == "None") return std::nullopt;
  return UiLayout::ScreenRect(control.gameObject(), Screen::size());
}

// The object's control, when it can take the focus and is within reach; rect gets its rect.
Selectable* Usable(Object* object, std::optional<UiBox>& rect) {
  Selectable* s = object ? object->GetComponent<Selectable>() : nullptr;
  if (!s || !FocusNavigation::WithinReach(*object)) return nullptr;
  rect = FocusRect(*s);
  return rect ? s : nullptr;
}

Selectable* Usable(Object* object) {
  std::optional<UiBox> rect;
  return Usable(object, rect);
}

Selectable* Nearest(const FocusScope& scope, glm::vec2 point) {
  Selectable* best = nullptr;
  float bestDistance = 0;
  for (Selectable* s : Reachable()) {
    if (!scope.Contains(s->gameObject())) continue;
    // Reachable lets through only controls that have a screen rect, so the optional holds one
    // here.
    const glm::vec2 d = UiLayout::ScreenRect(s->gameObject(), Screen::size())->center() - point;
    // Squared distances are enough to compare; on a tie the earlier control stays.
    if (!best || glm::dot(d, d) < bestDistance) {
      best = s;
      bestDistance = glm::dot(d, d);
    }
  }
  return best;
}

}  // namespace

bool FocusNavigation::CanFocus(const Selectable& control) {
  return FocusRect(control).has_value();
}

bool FocusNavigation::WithinReach(const Object& object) {
  const FocusScope* modal = FocusScope::TopModal();
  return !modal || modal->Contains(object);
}

void FocusNavigation::Focus(EventSystem& events, Selectable* control,
                            const std::optional<UiBox>& rect) {
  events.SetSelectedGameObject(control ? &control->gameObject() : nullptr);
  // Dropping the focus leaves lastRect_ as it was, so a later Settle can still search near the
  // place where the focus was lost.
  if (!control) return;
  lastRect_ = rect ? rect : UiLayout::ScreenRect(control->gameObject(), Screen::size());
  for (FocusScope* scope : FocusScope::Open())
    if (scope->Contains(control->gameObject())) scope->Remember(*control);
}

void FocusNavigation::Settle(EventSystem& events) {
  std::vector<Ref<Object>>& returns = FocusScope::Returns();
  const FocusScope* newest = FocusScope::Newest();
  // Each opening is acted on once: with seenOpening_ at 3, a scope opened as number 4 passes here
  // now but not at the next look. It counts as seen even when it has no control to offer, and the
  // steps below then decide.
  if (newest && newest->openedAt() > seenOpening_) {
    seenOpening_ = newest->openedAt();
    if (Selectable* first = newest->DefaultControl()) {
      returns.clear();
      Focus(events, first);
      return;
    }
  }
  std::optional<UiBox> rect;
  if (Selectable* current = Usable(events.currentSelectedGameObject(), rect)) {
    returns.clear();
    // Focused again although it stays, so that lastRect_ follows a control that moved and the
    // scopes remember a selection made outside this class.
    Focus(events, current, rect);
    return;
  }
  Selectable* next = nullptr;
  // Runs from the latest closing backwards and passes over entries that are empty, cannot take the
  // focus or are out of reach.
  for (auto it = returns.rbegin(); it != returns.rend() && !next; ++it) next = Usable(it->get());
  // Cleared whether or not an entry served, so an old closing cannot pull the focus back at a
  // later look.
  returns.clear();
  if (const FocusScope* modal = FocusScope::TopModal(); modal && !next) {
    if (lastRect_) next = Nearest(*modal, lastRect_->center());
    if (!next) next = modal->DefaultControl();
  }
  Focus(events, next);
}

void FocusNavigation::Step(EventSystem& events, bool forward) {
  const std::vector<Selectable*> controls = Reachable();
  if (controls.empty()) return;
  Selectable* current = Usable(events.currentSelectedGameObject());
  if (!current) return Focus(events, forward ? controls.front() : controls.back());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i] != current) continue;
    if (forward && i + 1 < controls.size()) Focus(events, controls[i + 1]);
    if (!forward && i > 0) Focus(events, controls[i - 1]);
    return;
  }
}

void FocusNavigation::Move(EventSystem& events, glm::vec2 direction) {
  Selectable* current = Usable(events.currentSelectedGameObject());
  if (!current) return Step(events, true);
  // Horizontal input wins over vertical: (1, 1) goes right. What matches none of the tests, a zero
  // vector included, goes down.
  Selectable* next = direction.x < 0   ? current->FindSelectableOnLeft()
                     : direction.x > 0 ? current->FindSelectableOnRight()
                     : direction.y > 0 ? current->FindSelectableOnUp()
                                       : current->FindSelectableOnDown();
  if (next) Focus(events, next);
}

}  // namespace engine
