/*
 * Keeps the enabled event systems of the process in one list sorted by serial number, so the
 * current one is simply the front. OnEnable inserts, while OnDisable and the destructor remove.
 * Each instance holds its own selection.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Selectable.h"

namespace engine {

namespace {

// The enabled ones on active objects, in creation order (serial order).
std::vector<EventSystem*>& Enabled() {
  static std::vector<EventSystem*> enabled;
  return enabled;
}

bool BySerial(const EventSystem* a, const EventSystem* b) {
  return a->serial() < b->serial();
}

void Leave(EventSystem* es) {
  std::vector<EventSystem*>& enabled = Enabled();
  // The search gives only the place where the system would stand; the pointer check makes leaving
  // a second time do nothing.
  const auto it = std::lower_bound(enabled.begin(), enabled.end(), es, BySerial);
  if (it != enabled.end() && *it == es) enabled.erase(it);
}

}  // namespace

EventSystem::~EventSystem() {
  Leave(this);
}

EventSystem* EventSystem::current() {
  const std::vector<EventSystem*>& enabled = Enabled();
  return enabled.empty() ? nullptr : enabled.front();
}

void EventSystem::OnEnable() {
  std::vector<EventSystem*>& enabled = Enabled();
  // A system enabled again returns to its place by serial, so the one with the lowest serial
  // becomes current again.
  enabled.insert(std::lower_bound(enabled.begin(), enabled.end(), this, BySerial), this);
}

void EventSystem::OnDisable() {
  Leave(this);
}

// Also null when the focused object has no Selectable.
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
