#pragma once
// ControlSchemeGroup: a group of on-screen controls that belongs to one driving-control scheme
// (the arrow buttons to Buttons, say). While it is active it shows its children only while
// MobileControls::mode is `scheme`, and hides them in the other scheme, so a player sees one
// scheme's controls, never both. A change of scheme shows from its next Update.
#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"
#include "platform/vehicle/MobileControls.h"

namespace engine {

class ControlSchemeGroup : public Behaviour {
 public:
  MobileControls::Mode scheme = MobileControls::Mode::Buttons;  // 0 Buttons, 1 SteeringWheel

  void OnEnable() override;
  void Update() override;

  static void Describe(TypeInfo<ControlSchemeGroup>& t);

 private:
  void Show();
};

}  // namespace engine
