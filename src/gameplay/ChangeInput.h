#pragma once
// Keyboard focus between on-screen controls: the control given in firstInput has the focus at
// start-up; Return logs "Button pressed!" (not in a frame with a Tab). Tab and Shift+Tab move the
// focus through the engine's focus navigation (UiSystem), as in every scene.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
class EventSystem;
class Selectable;
}  // namespace engine

class ChangeInput : public engine::Behaviour {
 public:
  engine::Ref<engine::Selectable> firstInput;  // focused at start-up

  void Start() override;
  void Update() override;

  static void Describe(engine::TypeInfo<ChangeInput>& t);

 private:
  engine::Ref<engine::EventSystem> system;  // the scene's event system, taken at start-up
};
