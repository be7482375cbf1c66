/*
 * Finds the button or slider that calls a named operation by walking an object tree depth first
 * and comparing the name with the operations in each control's bindings. The walk visits an object
 * before its children, so a match nearer the root on the same branch wins.
 */
#include "app/SceneSearch.h"

#include "platform/core/BindingList.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace {

template <class F>
void ForEachObject(engine::Object& root, const F& f) {
  f(root);
  for (engine::Object* c : root.children()) ForEachObject(*c, f);
}

bool Calls(const engine::BindingList& list, const std::string& op) {
  for (const engine::Binding& b : list.bindings())
    if (b.op && b.op->name == op) return true;
  return false;
}

}  // namespace

engine::Button* FindButton(engine::Object& root, const std::string& op) {
  engine::Button* found = nullptr;
  ForEachObject(root, [&](engine::Object& o) {
    // The walk cannot be stopped early, so after a match the remaining visits return at once.
    // Within one object the loop runs on, so its last matching button is kept.
    if (found) return;
    for (engine::Button* b : o.GetComponents<engine::Button>())
      if (Calls(b->onClick, op) || Calls(b->onPress, op)) found = b;
  });
  return found;
}

engine::Button* FindButtonInScene(engine::Engine& engine, const std::string& op) {
  for (engine::Object* root : engine.roots())
    if (engine::Button* b = Find(*root, op)) return b;
  return nullptr;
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
