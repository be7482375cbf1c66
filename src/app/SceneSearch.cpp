#include "app/SceneSearch.h"

#include <algorithm>
#include <vector>

#include "platform/core/BindingList.h"
#include "platform/core/Engine.h"
#include "platform/core/LiveList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace {

bool ButtonCalls(const engine::Button& b, const std::string& op) {
  return Calls(b.onClick, op) || Calls(b.onPress, op);
}

// Where a depth-first walk of the engine's roots meets the object: the sibling index of each
// object from its root down (an ancestor's place is a prefix of its descendants'). Empty when
// the object lies under none of the roots.
std::vector<int> PlaceInScene(const engine::Object& object) {
  std::vector<int> place;
  for (const engine::Object* o = &object; o; o = o->parent()) {
    const int i = o->siblingIndex();
    if (i < 0) return {};
    place.push_back(i);
  }
  std::reverse(place.begin(), place.end());
  return place;
}

// The component's position among its object's components.
std::size_t ComponentIndex(const engine::Component& c) {
  const auto& all = c.gameObject().components();
  return static_cast<std::size_t>(
      std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.get() == &c; }) -
      all.begin());
}

}  // namespace

bool Calls(const engine::BindingList& list, const std::string& op) {
  for (const engine::Binding& b : list.bindings())
    if (b.op && b.op->name == op) return true;
  return false;
}

engine::Button* FindButton(engine::Object& root, const std::string& op) {
  engine::Button* found = nullptr;
  ForEachObject(root, [&](engine::Object& o) {
    if (found) return;
    for (engine::Button* b : o.GetComponents<engine::Button>())
      if (ButtonCalls(*b, op)) found = b;
  });
  return found;
}

// The scene's buttons are few and its objects many: it looks at each live button and keeps the
// one FindButton over the roots in turn would find (the first object in the walk; of that
// object's buttons, the last that calls op).
engine::Button* FindButtonInScene(engine::Engine& engine, const std::string& op) {
  engine::Button* found = nullptr;
  std::vector<int> foundAt;
  for (engine::Button* b : engine::LiveList<engine::Button>::All()) {
    if (&b->gameObject().engine() != &engine || !ButtonCalls(*b, op)) continue;
    std::vector<int> at = PlaceInScene(b->gameObject());
    if (at.empty()) continue;
    if (!found || at < foundAt || (at == foundAt && ComponentIndex(*b) > ComponentIndex(*found))) {
      found = b;
      foundAt = std::move(at);
    }
  }
  return found;
}

engine::Slider* FindSlider(engine::Object& root, const std::string& op) {
  engine::Slider* found = nullptr;
  ForEachObject(root, [&](engine::Object& o) {
    if (found) return;
    for (engine::Slider* s : o.GetComponents<engine::Slider>())
      if (Calls(s->onValueChanged, op)) found = s;
  });
  return found;
}
