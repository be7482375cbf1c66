/*
 * Checks the button's state before invoking the matching bindings. Press sets a held flag, which
 * lets a later Release through even if the button has stopped being interactable. The key its
 * hotkey stands for is cached until the text or the bindings change.
 */
#include "platform/ui/Button.h"

#include "platform/core/LiveList.h"
#include "platform/input/KeyBindings.h"

namespace engine {

Button::Button() {
  LiveList<Button>::Add(this);
}
Button::~Button() {
  LiveList<Button>::Remove(this);
}

Key Button::hotkeyKey() {
  const std::uint64_t revision = KeyBindings::revision();
  // The revision catches changed bindings and the comparison catches an edited hotkey; the flag
  // forces the first lookup.
  if (!resolved_ || revision != resolvedRevision_ || hotkey != resolvedHotkey_) {
    hotkeyKey_ = KeyBindings::Current().Resolve(hotkey);
    resolvedHotkey_ = hotkey;
    resolvedRevision_ = revision;
    resolved_ = true;
  }
  return hotkeyKey_;
}

void Button::Press() {
  if (!IsInteractable()) return;
  pressed_ = true;
  onPress.Invoke();
}

void Button::Release() {
  if (!isActiveAndEnabled() || !(interactable || pressed_)) return;
  pressed_ = false;
  onRelease.Invoke();
}

void Button::Click() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::Describe(TypeInfo<Button>& t) {
  DescribeSelectable(t);
  t.field("onClick", &Button::onClick);
  t.field("onPress", &Button::onPress);
  t.field("onRelease", &Button::onRelease);
  t.field("hotkey", &Button::hotkey);
  t.op("Press", &Button::Press);
  t.op("Release", &Button::Release);
  t.op("Click", &Button::Click);
}

BUSGAME_REGISTER(Button)

}  // namespace engine
