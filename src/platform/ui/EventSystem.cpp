#include "platform/ui/EventSystem.h"

#include "platform/core/LiveList.h"
#include "platform/ui/Selectable.h"

namespace engine {

EventSystem::EventSystem() {
  LiveList<EventSystem>::Add(this);
}
EventSystem::~EventSystem() {
  LiveList<EventSystem>::Remove(this);
}

EventSystem* EventSystem::current() {
  for (EventSystem* es : LiveList<EventSystem>::All())
    if (es->isActiveAndEnabled()) return es;
  return nullptr;
}

Selectable* EventSystem::currentSelected() const {
  Object* o = selected_.get();
  return o ? o->GetComponent<Selectable>() : nullptr;
}

void EventSystem::Start() {
  if (Object* first = firstSelected.get()) SetSelectedGameObject(first);
}

void EventSystem::Describe(TypeInfo<EventSystem>& t) {
  t.field("firstSelected", &EventSystem::firstSelected);
}

BUSGAME_REGISTER(EventSystem)

}  // namespace engine
