/*
 * Switches its own object on or off through an operation that scene bindings can call.
 */
#include "platform/ui/ActiveSwitch.h"

#include "platform/core/Object.h"

namespace engine {

void ActiveSwitch::SetActive(bool active) {
  gameObject().SetActive(active);
}

void ActiveSwitch::Describe(TypeInfo<ActiveSwitch>& t) {
  t.op("SetActive", &ActiveSwitch::SetActive);
}

BUSGAME_REGISTER(ActiveSwitch)

}  // namespace engine
