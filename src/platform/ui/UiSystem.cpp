#include "platform/ui/UiSystem.h"

#include <vector>

#include "platform/app/Screen.h"
#include "platform/core/LiveList.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiHit.h"

namespace engine {

UiSystem::UiSystem(Engine&) {}

void UiSystem::EarlyUpdate() {
  Pointer();
  Hotkeys();
  Keyboard();
}

void UiSystem::Pointer() {
  const glm::vec2 screen = Screen::size(), point = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    Selectable* hit = UiHit(point, screen).selectable;
    pressed_ = hit;
    if (hit) {
      hit->Select();
      if (auto* button = dynamic_cast<Button*>(hit)) button->Press();
    }
  }
  if (auto* slider = dynamic_cast<Slider*>(pressed_.get()))
    if (slider->IsInteractable() && (Input::GetMouseButton(0) || Input::GetMouseButtonDown(0)))
      slider->SetValueFromScreenPoint(point, screen);
  if (Input::GetMouseButtonUp(0)) {
    Selectable* was = pressed_.get();
    pressed_.Reset();
    if (auto* button = dynamic_cast<Button*>(was)) {
      button->Release();
      if (UiHit(point, screen).selectable == button) button->Click();
    }
  }
}

void UiSystem::Hotkeys() {
  hotkeyTookReturn_ = false;
  if (!Input::anyKeyDownOrUp()) return;  // no hotkey can act this frame
  // Handles, not pointers: a binding may destroy buttons or load a scene.
  std::vector<Ref<Button>> buttons;
  for (Button* b : LiveList<Button>::All())
    if (!b->hotkey.empty()) buttons.emplace_back(b);
  for (const Ref<Button>& ref : buttons) {
    Button* b = ref.get();
    if (!b) continue;
    const Key key = b->hotkeyKey();
    if (Input::GetKeyDown(key)) {
      b->Press();
      if (key == Key::Return || key == Key::KeypadEnter) hotkeyTookReturn_ = true;
    }
    if (Input::GetKeyUp(key) && (b = ref.get())) {
      // Only a button that this key press held clicks: the next panel's button with the same
      // hotkey, shown while the key was down, must not click on the way up as well.
      const bool held = b->isPressed();
      b->Release();
      if (held) b->Click();
    }
  }
}

void UiSystem::Keyboard() {
  EventSystem* es = EventSystem::current();
  if (!es) return;
  Selectable* focused = es->currentSelected();
  if (!focused || !focused->IsInteractable()) return;
  Ref<Selectable> ref(focused);
  if (auto* field = dynamic_cast<InputField*>(focused)) {
    if (!Input::inputString().empty()) field->AppendText(Input::inputString());
    if (Input::GetKeyDown(Key::Backspace) && ref) field->Backspace();
  }
  // A Return that a button's hotkey took is that button's, not the focused button's too.
  const bool returnIsHotkey = hotkeyTookReturn_ && dynamic_cast<Button*>(focused);
  if ((Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter)) && ref &&
      !returnIsHotkey)
    ref->OnSubmit();
}

BUSGAME_REGISTER_SYSTEM(UiSystem, Ui)

}  // namespace engine
