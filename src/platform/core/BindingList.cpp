#include "platform/core/BindingList.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine {

void BindingList::Invoke(const OpArg& value) const {
  // Copies: a binding may change this list (or destroy its owner's scene) while it runs.
  const std::vector<Binding> bindings = bindings_;
  const auto listeners = listeners_;
  for (const Binding& b : bindings) {
    Component* target = b.target.get();
    const char* opName = b.op ? b.op->name.c_str() : "?";
    if (!target) {
      Engine::Guard(std::string("binding ") + opName, [&] { (void)*b.target; });
      continue;
    }
    if (!b.op) continue;
    Engine::Guard(*target, opName, [&] { b.op->call(*target, b.dynamic ? value : b.arg); });
  }
  for (auto& fn : listeners) Engine::Guard("listener", fn);
}

}  // namespace engine
