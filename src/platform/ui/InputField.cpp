/*
 * Edits a UTF-8 string in whole characters and reports each real change through onValueChanged.
 * AppendText, Backspace and SetText all end in Changed, and skip it when the text stays the same.
 * The label and placeholder are not touched by an edit; LateUpdate brings them in line afterwards.
 */
#include "platform/ui/InputField.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Counts the bytes that start a character, so a two-byte "é" counts once.
std::size_t CountCharacters(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

}  // namespace

void InputField::AppendText(std::string_view utf8) {
  const std::string before = text;
  for (std::size_t i = 0; i < utf8.size();) {
    // One UTF-8 sequence at a time, so a limit never cuts a character in half.
    std::size_t len = 1;
    while (i + len < utf8.size() && IsContinuation(static_cast<unsigned char>(utf8[i + len])))
      ++len;
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const bool control = lead < 0x20 || lead == 0x7f;
    // A control character or a run of continuation bytes with no lead byte is dropped, and the
    // loop goes on behind it.
    if (!control && !IsContinuation(lead)) {
      if (characterLimit > 0 && CountCharacters(text) >= static_cast<std::size_t>(characterLimit))
        break;
      text.append(utf8.substr(i, len));
    }
    i += len;
  }
  // One call for the whole append, and none if nothing was taken in.
  if (text != before) Changed();
}

void InputField::Backspace() {
  if (text.empty()) return;
  // Steps back to the last character's first byte: for "aé" (3 bytes) end goes from 2 to 1 and "a"
  // stays.
  std::size_t end = text.size() - 1;
  while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end]))) --end;
  text.erase(end);
  Changed();
}

void InputField::SetText(const std::string& value) {
  if (value == text) return;
  text = value;
  Changed();
}

void InputField::EndEdit() {
  onEndEdit.Invoke(OpArg{text});
}

void InputField::Changed() {
  onValueChanged.Invoke(OpArg{text});
}

void InputField::LateUpdate() {
  if (Text* label = textComponent.get()) label->text = text;
  if (Object* p = placeholder.get())
    if (p->activeSelf() != text.empty()) p->SetActive(text.empty());
}

void InputField::Describe(TypeInfo<InputField>& t) {
  DescribeSelectable(t);
  t.field("text", &InputField::text);
  t.field("characterLimit", &InputField::characterLimit);
  t.field("textComponent", &InputField::textComponent);
  t.field("placeholder", &InputField::placeholder);
  t.field("onValueChanged", &InputField::onValueChanged);
  t.field("onEndEdit", &InputField::onEndEdit);
  t.op("SetText", &InputField::SetText);
}

BUSGAME_REGISTER(InputField)

}  // namespace engine
