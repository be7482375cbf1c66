#include "platform/input/InputFeed.h"

#include <array>
#include <bitset>
#include <map>

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/input/PadKeys.h"

namespace engine {
namespace {

constexpr int kKeys = static_cast<int>(Key::Count);

struct FeedState {
  GamepadState pad;
  PadKeys padKeys;
  std::bitset<kKeys> keyEvents;      // keys held by key events
  std::array<int, kKeys> holders{};  // key events and pad controls holding each key
  std::map<int, InputFeed::Listener> listeners;
  int nextId = 1;
};

FeedState& state() {
  static FeedState s;
  return s;
}

// A key is down while a key event or a pad control holds it.
void Hold(FeedState& s, Key key, bool down) {
  const int i = static_cast<int>(key);
  if (i <= 0 || i >= kKeys) return;
  int& n = s.holders[i];
  if (down && n++ == 0) Input::FeedKey(key, true);
  if (!down && n > 0 && --n == 0) Input::FeedKey(key, false);
}

void FeedPad(FeedState& s) {
  Input::FeedGamepad(s.pad);
  s.padKeys.Update(s.pad, [&s](Key key, bool down) { Hold(s, key, down); });
}

}  // namespace

void InputFeed::Feed(const InputEvent& e) {
  FeedState& s = state();
  // A copy: a listener may remove itself.
  const auto listeners = s.listeners;
  for (const auto& [id, listener] : listeners) listener(e);
  switch (e.kind) {
    case InputEvent::Kind::Key: {
      const int i = static_cast<int>(e.key);
      if (i > 0 && i < kKeys && s.keyEvents[i] != e.down) {  // not a repeat
        s.keyEvents[i] = e.down;
        Hold(s, e.key, e.down);
      }
      break;
    }
    case InputEvent::Kind::Text:
      Input::FeedText(e.text);
      break;
    case InputEvent::Kind::PointerMove:
      Input::FeedPointer(e.position);
      break;
    case InputEvent::Kind::PointerButton:
      Input::FeedPointer(e.position, e.button, e.down);
      break;
    case InputEvent::Kind::PadConnected:
      s.pad = GamepadState{};
      s.pad.connected = e.down;
      FeedPad(s);
      break;
    case InputEvent::Kind::PadButton:
      s.pad.buttons[static_cast<int>(e.padButton)] = e.down;
      FeedPad(s);
      break;
    case InputEvent::Kind::PadAxis:
      s.pad.axes[static_cast<int>(e.axis)] = e.value;
      FeedPad(s);
      break;
    case InputEvent::Kind::Focus:
      // Focus is not the app's background or foreground (an alt-tab is not a minimise): the
      // window backend raises those from minimising and restoring.
      Application::SetFocused(e.down);
      break;
  }
}

void InputFeed::Gamepad(const GamepadState& next) {
  const GamepadState& now = state().pad;
  if (next.connected != now.connected) Feed(InputEvent::PadConnectedEvent(next.connected));
  if (!next.connected) return;
  for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
    if (next.buttons[i] != state().pad.buttons[i])
      Feed(InputEvent::PadButtonEvent(static_cast<GamepadButton>(i), next.buttons[i]));
  for (int i = 0; i < static_cast<int>(GamepadAxis::Count); ++i)
    if (next.axes[i] != state().pad.axes[i])
      Feed(InputEvent::PadAxisEvent(static_cast<GamepadAxis>(i), next.axes[i]));
}

int InputFeed::AddListener(Listener listener) {
  FeedState& s = state();
  const int id = s.nextId++;
  s.listeners[id] = std::move(listener);
  return id;
}

void InputFeed::RemoveListener(int id) {
  state().listeners.erase(id);
}

const GamepadState& InputFeed::pad() {
  return state().pad;
}

void InputFeed::Reset() {
  FeedState& s = state();
  s.pad = GamepadState{};
  s.padKeys = PadKeys{};
  s.keyEvents.reset();
  s.holders.fill(0);
}

}  // namespace engine
