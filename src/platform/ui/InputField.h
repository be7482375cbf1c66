#pragma once
// InputField: a one-line text entry (the player's name). While it has keyboard focus and is
// interactable, typed text is appended and Backspace removes the last character (UiSystem);
// Return ends the edit and calls onEndEdit with the text (bindings marked dynamic receive it).
// Control characters are never taken in; characterLimit (> 0) caps the length in characters.
// The shown label textComponent follows text every frame; placeholder shows while it is empty.
#include <string>
#include <string_view>

#include "platform/core/BindingList.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {

class InputField : public Selectable {
 public:
  std::string text;
  int characterLimit = 0;
  Ref<Text> textComponent;
  Ref<Object> placeholder;
  BindingList onValueChanged;
  BindingList onEndEdit;

  void AppendText(std::string_view utf8);
  void Backspace();
  void EndEdit();
  void SetText(const std::string& value);
  void OnSubmit() override { EndEdit(); }

  void LateUpdate() override;

  static void Describe(TypeInfo<InputField>& t);

 private:
  void Changed();
};

}  // namespace engine
