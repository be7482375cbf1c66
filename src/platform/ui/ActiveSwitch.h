#pragma once
// ActiveSwitch: lets a button's or slider's bindings show and hide the object it sits on, the
// way a scene wires a panel's close or continue button:
//   { "target": "/Canvas/Profile_Panel:ActiveSwitch", "op": "SetActive", "arg": false }
// It is a plain component, so a binding reaches it while its object is hidden and can show it.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

class ActiveSwitch : public Component {
 public:
  void SetActive(bool active);

  static void Describe(TypeInfo<ActiveSwitch>& t);
};

}  // namespace engine
