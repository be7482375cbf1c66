#pragma once
// Button: calls its bindings when pressed, released and clicked. The pointer (UiSystem) gives
// Press on touch down, Release on touch up and Click when the touch ends over the button; a
// hotkey does the same with its key: an action of the key bindings ("throttle", "horn", see
// KeyBindings) or a key name ("Space", "Escape"); Return on the focused button clicks it. Tests and
// the autopilot call the three operations directly. Press and Click do nothing unless the button is
// interactable and enabled on an active object. Release also reaches a button made non-interactable
// while it was held, so a hold always ends.
#include <cstdint>
#include <string>

#include "platform/core/BindingList.h"
#include "platform/input/Key.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  BindingList onClick;
  BindingList onPress;
  BindingList onRelease;
  std::string hotkey;

  Button();
  ~Button() override;

  // The key the hotkey means under the bindings in force, resolved again only when the hotkey
  // or the bindings changed.
  Key hotkeyKey();

  void Press();
  void Release();
  void Click();
  void OnSubmit() override { Click(); }

  static void Describe(TypeInfo<Button>& t);

 private:
  std::string resolvedHotkey_;
  std::uint64_t resolvedRevision_ = 0;
  bool resolved_ = false;
  Key hotkeyKey_ = Key::None;
};

}  // namespace engine
