#pragma once
// UiSystem: turns the frame's input into UI events (in EarlyUpdate, after the input latch and
// the scheduled calls, before the fixed steps and Update):
//   pointer down over a control: it takes the focus; a Button gets Press, a Slider jumps to the
//     point and follows the pointer while it is held
//   pointer up: the pressed Button gets Release, and Click if the pointer is still over it
//   a Button's hotkey (an action of KeyBindings or a key name): Press when the key goes down,
//     Release when it goes up, and Click then if that key press held it
//   Return (or keypad Enter): the focused control's submit (a Button clicks, an InputField
//     ends its edit); a focused Button is left alone when a hotkey button took that Return
//   typed text and Backspace go to the focused InputField
// Tab and the arrow keys are left to game code (focus navigation) and driving.
// Before a scene is unloaded, its held buttons get their Release while the whole scene still
// exists, so the release bindings run against live targets rather than half-destroyed ones.
#include "platform/core/Ref.h"
#include "platform/core/System.h"

namespace engine {

class Selectable;

class UiSystem : public System {
 public:
  explicit UiSystem(Engine& engine);
  void EarlyUpdate() override;
  void SceneUnloading() override;

 private:
  void Pointer();
  void Hotkeys();
  void Keyboard();

  Ref<Selectable> pressed_;        // the control the pointer went down on
  bool hotkeyTookReturn_ = false;  // this frame's Return went down on a hotkey button
};

}  // namespace engine
