#include "platform/input/InputFeed.h"

#include <map>

#include "platform/adsdk/AdNetwork.h"
#include "platform/adsdk/AppStateEventNotifier.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace engine {
namespace {

struct FeedState {
  GamepadState pad;
  std::map<int, InputFeed::Listener> listeners;
  int nextId = 1;
};

FeedState& state() {
  static FeedState s;
  return s;
}

}  // namespace

void InputFeed::Feed(const InputEvent& e) {
  FeedState& s = state();
  // A copy: a listener may remove itself.
  const auto listeners = s.listeners;
  for (const auto& [id, listener] : listeners) listener(e);
  switch (e.kind) {
    case InputEvent::Kind::Key:
      Input::FeedKey(e.key, e.down);
      break;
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
      Input::FeedGamepad(s.pad);
      break;
    case InputEvent::Kind::PadButton:
      s.pad.buttons[static_cast<int>(e.padButton)] = e.down;
      Input::FeedGamepad(s.pad);
      break;
    case InputEvent::Kind::PadAxis:
      s.pad.axes[static_cast<int>(e.axis)] = e.value;
      Input::FeedGamepad(s.pad);
      break;
    case InputEvent::Kind::Focus: {
      Application::SetFocused(e.down);
      Engine* engine = Engine::CurrentOrNull();
      if (engine && engine->GetSystem<ads::AdNetwork>())
        ads::AppStateEventNotifier::Raise(e.down ? ads::AppState::Foreground
                                                 : ads::AppState::Background);
      break;
    }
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
  state().pad = GamepadState{};
}

}  // namespace engine
