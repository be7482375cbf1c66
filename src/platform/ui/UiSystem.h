#pragma once
// UiSystem: turns the frame's input into UI events (in EarlyUpdate, after the input latch and
// the scheduled calls, before the fixed steps and Update), in this order:
//   focus settles (FocusNavigation): a panel opened since the last frame has its default
//     control focused before any key of this frame acts on it
//   pointer down over a control: it takes the focus; a Button gets Press, a Slider jumps to the
//     point and follows the pointer while it is held
//   pointer up: the pressed Button gets Release, and Click if the pointer is still over it
//   typed text and Backspace go to the focused InputField
//   Return (or keypad Enter): the focused control's submit (a Button clicks, an InputField ends
//     its edit), unless its panel has just opened (FocusScope::kConfirmGuard): the press is taken
//     and does nothing
//   a Button's hotkey (an action of KeyBindings or a key name): Press when the key goes down,
//     Release and Click when it goes up, if that key press held it; a button outside the modal
//     panel in front takes no press, nor does a Return hotkey of a panel that has just opened;
//     while a modal panel is up the pad's B (East) presses and releases its Escape button as
//     the Escape key does (the way back, whatever B is bound to in a level)
//   focus settles again if the input reached a control (a panel this frame's keys opened gets
//     its focus at once; nothing else can have changed since the first look), then Tab
//     (Left Shift held: backwards) steps through the controls and, while a modal panel is open,
//     the arrow keys move to the neighbour on screen (the window feeds the D-pad as arrows);
//     left and right turn a focused slider
// The focus settles once more before drawing, so a panel shown in this frame's Update is drawn
// with its focused control outlined.
// One key press acts once: the first of these that it acts on takes it, and the later ones do
// not see it go down (a Return that clicks PLAY is not also the shown showroom's Return).
// Before a scene is unloaded, its held buttons get their Release while the whole scene still
// exists, so the release bindings run against live targets rather than half-destroyed ones.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/input/Key.h"
#include "platform/ui/FocusNavigation.h"

namespace engine {

class Button;
class EventSystem;
class Selectable;

class UiSystem : public System {
 public:
  explicit UiSystem(Engine& engine);
  void EarlyUpdate() override;
  void Render() override;
  void SceneUnloading() override;

 private:
  void Pointer();
  void Keyboard(EventSystem& events);
  void Hotkeys();
  void Navigate(EventSystem& events);
  // The key went down this frame and no control has taken the press (Input::TakePress).
  static bool Fresh(Key key);
  // Return or keypad Enter: a press that a panel which has just opened ignores.
  static bool IsConfirm(Key key);

  Ref<Selectable> pressed_;  // the control the pointer went down on
  bool acted_ = false;       // this frame's input reached a control (its code may have run)
  std::vector<Ref<Button>> hotkeyButtons_;  // Hotkeys' list, kept for its room
  FocusNavigation navigation_;
};

}  // namespace engine
