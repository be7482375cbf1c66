#pragma once
// BindingList: what a button or slider calls. Each binding names a target component and one of
// its registered operations, with a fixed argument from the scene file or, for a slider, the
// value it passes. Each call is an engine callback boundary: an error in one binding is logged
// and the next binding still runs.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

struct Binding {
  Ref<Component> target;
  const OpInfo* op = nullptr;
  OpArg arg;             // fixed argument from the scene file
  bool dynamic = false;  // take the caller's value (slider) instead of arg
};

class BindingList {
 public:
  void Add(const Binding& binding) { bindings_.push_back(binding); }
  // Code listeners (tests, the autopilot, platform widgets) run after the scene bindings.
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void Invoke() const { Invoke(OpArg{}); }
  void Invoke(float value) const { Invoke(OpArg{value}); }
  void Invoke(const OpArg& value) const;

  const std::vector<Binding>& bindings() const { return bindings_; }
  bool empty() const { return bindings_.empty() && listeners_.empty(); }
  void Clear() {
    bindings_.clear();
    listeners_.clear();
  }

 private:
  std::vector<Binding> bindings_;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
