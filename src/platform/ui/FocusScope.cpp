#include "platform/ui/FocusScope.h"

#include "platform/core/LiveList.h"
#include "platform/core/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Selectable.h"

namespace engine {
namespace {

std::uint64_t& OpenCounter() {
  static std::uint64_t counter = 0;
  return counter;
}

}  // namespace

FocusScope::FocusScope() {
  LiveList<FocusScope>::Add(this);
}
FocusScope::~FocusScope() {
  LiveList<FocusScope>::Remove(this);
}

Selectable* FocusScope::DefaultControl() const {
  for (Selectable* preferred : {lastFocused_.get(), firstSelected.get()})
    if (preferred && FocusNavigation::CanFocus(*preferred) && Contains(preferred->gameObject()))
      return preferred;
  for (Selectable* s : LiveList<Selectable>::All())
    if (FocusNavigation::CanFocus(*s) && Contains(s->gameObject())) return s;
  return nullptr;
}

bool FocusScope::Contains(const Object& object) const {
  for (const Object* o = &object; o; o = o->parent())
    if (o == &gameObject()) return true;
  return false;
}

void FocusScope::OnEnable() {
  openedAt_ = ++OpenCounter();
  openedRealtime_ = Time::realtimeSinceStartup;
  EventSystem* es = EventSystem::current();
  returnTo_ = es ? es->currentSelectedGameObject() : nullptr;
}

void FocusScope::OnDisable() {
  Returns().emplace_back(returnTo_.get());
  returnTo_.Reset();
}

bool FocusScope::JustOpened(const Object& object) {
  for (const FocusScope* s : LiveList<FocusScope>::All())
    if (s->isActiveAndEnabled() && s->Contains(object) &&
        Time::realtimeSinceStartup - s->openedRealtime_ < kConfirmGuard)
      return true;
  return false;
}

namespace {

FocusScope* NewestWhere(bool modalOnly) {
  FocusScope* top = nullptr;
  for (FocusScope* s : LiveList<FocusScope>::All())
    if (s->isActiveAndEnabled() && (s->modal || !modalOnly) &&
        (!top || s->openedAt() > top->openedAt()))
      top = s;
  return top;
}

}  // namespace

FocusScope* FocusScope::Newest() {
  return NewestWhere(false);
}

FocusScope* FocusScope::TopModal() {
  return NewestWhere(true);
}

std::vector<Ref<Object>>& FocusScope::Returns() {
  static std::vector<Ref<Object>> returns;
  return returns;
}

void FocusScope::Describe(TypeInfo<FocusScope>& t) {
  t.field("firstSelected", &FocusScope::firstSelected);
  t.field("modal", &FocusScope::modal);
}

BUSGAME_REGISTER(FocusScope)

}  // namespace engine
