#pragma once
// Finding a level's controls the way the pilots do: by what they call (the operation their
// bindings name), so nothing of the scene's paths is built in.
#include <string>

#include "platform/core/Object.h"

namespace engine {
class BindingList;
class Button;
class Engine;
class Slider;
}  // namespace engine

// Calls f on root and every object below it, depth first.
template <class F>
void ForEachObject(engine::Object& root, const F& f) {
  f(root);
  for (engine::Object* c : root.children()) ForEachObject(*c, f);
}

// Whether a binding of the list calls op.
bool Calls(const engine::BindingList& list, const std::string& op);
// The first button below root (inactive ones too) whose click or press calls op.
engine::Button* FindButton(engine::Object& root, const std::string& op);
// The first such button below the engine's roots, in their order.
engine::Button* FindButtonInScene(engine::Engine& engine, const std::string& op);
// The first slider below root whose value change calls op.
engine::Slider* FindSlider(engine::Object& root, const std::string& op);
