/*
 * Keeps the input in one shared State with two sides. The Feed methods change the live side and
 * note key and mouse edges as they arrive; BeginFrame copies that side into the latched one, which
 * the getters read, and clears the noted edges. Pad edges are found instead by comparing this
 * frame's pad with the previous one.
 */
#include "platform/input/Input.h"

#include <bitset>

namespace engine {
namespace {

constexpr int kKeys = static_cast<int>(Key::Count);
constexpr int kMouseButtons = 3;

// Fed: the live state and the edges seen since the last frame. Latched: what this frame reads.
struct State {
  std::bitset<kKeys> keysLive, keysWentDown, keysWentUp;
  std::bitset<kKeys> keys, keysDown, keysUp;
  std::bitset<kKeys> keysTaken;  // presses of this frame a control acted on
  std::bitset<kMouseButtons> mouseLive, mouseWentDown, mouseWentUp;
  std::bitset<kMouseButtons> mouse, mouseDown, mouseUp;
  glm::vec2 pointerLive{0}, pointer{0};
  std::string textLive, text;
  GamepadState padLive, pad, padPrevious;
};

State& state() {
  static State s;
  return s;
}

bool ValidKey(Key k) {
  // Zero is refused as well as values out of range, so bit 0 of the key sets is never set.
  return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeys;
}
bool ValidMouse(int b) {
  return b >= 0 && b < kMouseButtons;
}

}  // namespace

bool Input::GetKey(Key key) {
  return ValidKey(key) && state().keys[static_cast<int>(key)];
}
bool Input::GetKeyDown(Key key) {
  return ValidKey(key) && state().keysDown[static_cast<int>(key)];
}
bool Input::GetKeyUp(Key key) {
  return ValidKey(key) && state().keysUp[static_cast<int>(key)];
}
bool Input::anyKeyDown() {
  return state().keysDown.any() || state().mouseDown.any();
}
bool Input::anyKeyDownOrUp() {
  return state().keysDown.any() || state().keysUp.any();
}
const std::string& Input::inputString() {
  return state().text;
}

glm::vec2 Input::mousePosition() {
  return state().pointer;
}
bool Input::GetMouseButton(int button) {
  return ValidMouse(button) && state().mouse[button];
}
bool Input::GetMouseButtonDown(int button) {
  return ValidMouse(button) && state().mouseDown[button];
}
bool Input::GetMouseButtonUp(int button) {
  return ValidMouse(button) && state().mouseUp[button];
}

const GamepadState& Input::gamepad() {
  return state().pad;
}
bool Input::GetGamepadButtonDown(GamepadButton button) {
  const State& s = state();
  // Only the states latched at two frame starts count, since no edge bits are kept for the pad.
  return s.pad.button(button) && !s.padPrevious.button(button);
}
bool Input::GetGamepadButtonUp(GamepadButton button) {
  const State& s = state();
  return !s.pad.button(button) && s.padPrevious.button(button);
}

void Input::FeedKey(Key key, bool down) {
  if (!ValidKey(key)) return;
  State& s = state();
  const int i = static_cast<int>(key);
  // An unchanged state must stop here; otherwise a repeated down would set keysWentDown again and
  // read as a new press in a later frame.
  if (down == s.keysLive[i]) return;  // key repeat
  s.keysLive[i] = down;
  (down ? s.keysWentDown : s.keysWentUp)[i] = true;
}

void Input::FeedText(std::string_view utf8) {
  state().textLive.append(utf8);
}

void Input::FeedPointer(glm::vec2 position) {
  state().pointerLive = position;
}

void Input::FeedPointer(glm::vec2 position, int button, bool down) {
  State& s = state();
  s.pointerLive = position;
  if (!ValidMouse(button) || down == s.mouseLive[button]) return;
  s.mouseLive[button] = down;
  (down ? s.mouseWentDown : s.mouseWentUp)[button] = true;
}

void Input::FeedGamepad(const GamepadState& pad) {
  state().padLive = pad;
}

void Input::BeginFrame() {
  State& s = state();
  s.keys = s.keysLive;
  s.keysDown = s.keysWentDown;
  s.keysUp = s.keysWentUp;
  // The edge bits are cleared only after they are copied, so an edge shows in one frame and not
  // again in the next.
  s.keysWentDown.reset();
  s.keysWentUp.reset();
  s.keysTaken.reset();
  s.mouse = s.mouseLive;
  s.mouseDown = s.mouseWentDown;
  s.mouseUp = s.mouseWentUp;
  s.mouseWentDown.reset();
  s.mouseWentUp.reset();
  s.pointer = s.pointerLive;
  // The swap hands over the typed text and leaves last frame's text in textLive, which must then
  // be cleared or it would be read again.
  s.text.swap(s.textLive);
  s.textLive.clear();
  // Must come before pad is overwritten; in the other order both states would match and no pad
  // edge would show.
  s.padPrevious = s.pad;
  s.pad = s.padLive;
}

// Does not check that the key went down; the mark lasts until the next BeginFrame or Reset.
void Input::TakePress(Key key) {
  if (ValidKey(key)) state().keysTaken[static_cast<int>(key)] = true;
}

bool Input::PressTaken(Key key) {
  return ValidKey(key) && state().keysTaken[static_cast<int>(key)];
}

void Input::Reset() {
  state() = State{};
}

}  // namespace engine
