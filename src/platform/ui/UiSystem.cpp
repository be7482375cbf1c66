#include "platform/ui/UiSystem.h"

#include <cmath>
#include <vector>

#include "platform/app/Screen.h"
#include "platform/core/ComponentClass.h"
#include "platform/core/LiveList.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiHit.h"

namespace engine {

UiSystem::UiSystem(Engine&) {}

void UiSystem::EarlyUpdate() {
  if (EventSystem* es = EventSystem::current()) navigation_.Settle(*es);
  acted_ = false;
  Pointer();
  if (EventSystem* es = EventSystem::current()) Keyboard(*es);
  Hotkeys();
  if (EventSystem* es = EventSystem::current()) {
    // Only a control's own code can have opened a panel or moved the focus since the first look.
    if (acted_) navigation_.Settle(*es);
    Navigate(*es);
  }
}

void UiSystem::Render() {
  if (EventSystem* es = EventSystem::current()) navigation_.Settle(*es);
}

bool UiSystem::IsConfirm(Key key) {
  return key == Key::Return || key == Key::KeypadEnter;
}

bool UiSystem::Fresh(Key key) {
  return key != Key::None && Input::GetKeyDown(key) && !Input::PressTaken(key);
}

void UiSystem::Pointer() {
  const glm::vec2 screen = Screen::size(), point = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    Selectable* hit = UiHit(point, screen).selectable;
    pressed_ = hit;
    if (hit) {
      acted_ = true;
      hit->Select();
      if (auto* button = ComponentAs<Button>(hit)) button->Press();
    }
  }
  if (auto* slider = ComponentAs<Slider>(pressed_.get()))
    if (slider->IsInteractable() && (Input::GetMouseButton(0) || Input::GetMouseButtonDown(0))) {
      acted_ = true;
      slider->SetValueFromScreenPoint(point, screen);
    }
  if (Input::GetMouseButtonUp(0)) {
    Selectable* was = pressed_.get();
    pressed_.Reset();
    if (auto* button = ComponentAs<Button>(was)) {
      acted_ = true;
      button->Release();
      if (UiHit(point, screen).selectable == button) button->Click();
    }
  }
}

void UiSystem::Keyboard(EventSystem& es) {
  Selectable* focused = es.currentSelected();
  if (!focused || !FocusNavigation::CanFocus(*focused) ||
      !FocusNavigation::WithinReach(focused->gameObject()))
    return;
  Ref<Selectable> ref(focused);
  if (auto* field = ComponentAs<InputField>(focused)) {
    if (!Input::inputString().empty()) {
      acted_ = true;
      field->AppendText(Input::inputString());
    }
    if (Input::GetKeyDown(Key::Backspace) && ref) {
      acted_ = true;
      field->Backspace();
    }
  }
  if ((Fresh(Key::Return) || Fresh(Key::KeypadEnter)) && ref) {
    acted_ = true;
    Input::TakePress(Key::Return);
    Input::TakePress(Key::KeypadEnter);
    if (!FocusScope::JustOpened(ref->gameObject())) ref->OnSubmit();
  }
}

void UiSystem::Hotkeys() {
  // The pad's B is the way back on a panel, as Escape is: while a modal panel is up it presses
  // the panel's Escape button (with no panel up, in a level, B is only the door its binding
  // names).
  const bool padBackDown =
      Input::GetGamepadButtonDown(GamepadButton::East) && FocusScope::TopModal();
  const bool padBackUp = Input::GetGamepadButtonUp(GamepadButton::East);
  if (!Input::anyKeyDownOrUp() && !padBackDown && !padBackUp) return;  // no hotkey can act
  // Handles, not pointers: a binding may destroy buttons or load a scene. The list keeps its
  // room from frame to frame; a binding that reaches this again (a nested frame) gets its own.
  std::vector<Ref<Button>> buttons = std::move(hotkeyButtons_);
  buttons.clear();
  for (Button* b : LiveList<Button>::All())
    if (!b->hotkey.empty()) buttons.emplace_back(b);
  for (const Ref<Button>& ref : buttons) {
    Button* b = ref.get();
    if (!b) continue;
    const Key key = b->hotkeyKey();
    const bool back = key == Key::Escape;
    if ((Fresh(key) || (back && padBackDown)) && b->IsInteractable() &&
        FocusNavigation::WithinReach(b->gameObject())) {
      Input::TakePress(key);
      acted_ = true;
      if (!IsConfirm(key) || !FocusScope::JustOpened(b->gameObject())) b->Press();
    }
    // Only a button that this key press held clicks: the next panel's button with the same
    // hotkey, shown while the key was down, must not click on the way up as well.
    if ((Input::GetKeyUp(key) || (back && padBackUp)) && (b = ref.get()) && b->isPressed()) {
      acted_ = true;
      b->Release();
      b->Click();
    }
  }
  hotkeyButtons_ = std::move(buttons);
}

void UiSystem::Navigate(EventSystem& es) {
  if (Fresh(Key::Tab)) navigation_.Step(es, !Input::GetKey(Key::LeftShift));
  if (!FocusScope::TopModal()) return;  // without a panel the arrow keys are the driver's
  const std::pair<Key, glm::vec2> arrows[] = {{Key::UpArrow, {0, 1}},
                                              {Key::DownArrow, {0, -1}},
                                              {Key::LeftArrow, {-1, 0}},
                                              {Key::RightArrow, {1, 0}}};
  for (const auto& [key, direction] : arrows) {
    if (!Fresh(key)) continue;
    // Left and right turn a focused slider instead, to the next tenth of its range (or whole
    // number) that way.
    auto* slider = ComponentAs<Slider>(es.currentSelected());
    if (slider && direction.x != 0 && FocusNavigation::CanFocus(*slider)) {
      const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10;
      if (step != 0) {
        const float steps = std::round((slider->value() - slider->minValue) / step) + direction.x;
        slider->SetValue(slider->minValue + steps * step);
      }
    } else {
      navigation_.Move(es, direction);
    }
  }
}

void UiSystem::SceneUnloading() {
  std::vector<Ref<Button>> held;
  for (Button* b : LiveList<Button>::All())
    if (b->isPressed() && !b->gameObject().persistent()) held.emplace_back(b);
  for (const Ref<Button>& ref : held)
    if (Button* b = ref.get()) b->Release();
}

BUSGAME_REGISTER_SYSTEM(UiSystem, Ui)

}  // namespace engine
