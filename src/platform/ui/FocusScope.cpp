/*
 * Tracks the open scopes in one shared list ordered by opening. OnEnable numbers the scope,
 * appends it and saves the object focused at that moment; OnDisable removes it and passes that
 * object to the shared return list, which FocusNavigation::Settle reads and clears. The last entry
 * is therefore the newest scope, and the last one marked modal limits where the focus may go.
 */
#include "platform/ui/FocusScope.h"

#include <algorithm>
#include <iterator>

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

// The open scopes (active and enabled), oldest opening first: a scope joins at its opening,
// which numbers it after every open one, and leaves when it closes or goes.
std::vector<FocusScope*>& OpenScopes() {
  static std::vector<FocusScope*> open;
  return open;
}

void Close(FocusScope* scope) {
  std::vector<FocusScope*>& open = OpenScopes();
  // A reverse iterator's base lies one past its element, so it is stepped once more before taking
  // the base to erase. A scope that is not listed is ignored.
  if (const auto it = std::find(open.rbegin(), open.rend(), scope); it != open.rend())
    open.erase(std::next(it).base());
}

}  // namespace

FocusScope::~FocusScope() {
  Close(this);
}

Selectable* FocusScope::DefaultControl() const {
  // lastFocused_ is tried before firstSelected; either is passed over when it cannot take the
  // focus or lies outside this scope.
  for (Selectable* preferred : {lastFocused_.get(), firstSelected.get()})
    if (preferred && FocusNavigation::CanFocus(*preferred) && Contains(preferred->gameObject()))
      return preferred;
  for (Selectable* s : LiveList<Selectable>::All())
    if (FocusNavigation::CanFocus(*s) && Contains(s->gameObject())) return s;
  return nullptr;
}

bool FocusScope::Contains(const Object& object) const {
  // The walk starts at the object itself, so a scope contains its own object too.
  for (const Object* o = &object; o; o = o->parent())
    if (o == &gameObject()) return true;
  return false;
}

void FocusScope::OnEnable() {
  // The first opening gets 1, above the 0 that FocusNavigation starts from, so it counts as new.
  openedAt_ = ++OpenCounter();
  OpenScopes().push_back(this);
  openedRealtime_ = Time::realtimeSinceStartup;
  EventSystem* es = EventSystem::current();
  // Saved at opening, before Settle moves the focus to this scope's default control.
  returnTo_ = es ? es->currentSelectedGameObject() : nullptr;
}

void FocusScope::OnDisable() {
  Close(this);
  Returns().emplace_back(returnTo_.get());
  returnTo_.Reset();
}

bool FocusScope::JustOpened(const Object& object) {
  // Any open scope around the object counts, so an inner scope opened long ago is still guarded by
  // a fresh outer one.
  for (const FocusScope* s : OpenScopes())
    if (s->Contains(object) && Time::realtimeSinceStartup - s->openedRealtime_ < kConfirmGuard)
      return true;
  return false;
}

const std::vector<FocusScope*>& FocusScope::Open() {
  return OpenScopes();
}

FocusScope* FocusScope::Newest() {
  const std::vector<FocusScope*>& open = OpenScopes();
  return open.empty() ? nullptr : open.back();
}

FocusScope* FocusScope::TopModal() {
  const std::vector<FocusScope*>& open = OpenScopes();
  // Newer scopes that are not modal are passed over, so they do not lift the limit set by an older
  // modal one.
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if ((*it)->modal) return *it;
  return nullptr;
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
