#pragma once
// InputFeed: the one way a player's input reaches the game. The window backend, the autopilot,
// the chaos player and an input replay all feed here; each input becomes an InputEvent, goes to
// every listener (an InputRecorder writes it down with its frame number), and then takes effect:
// keys, text, the pointer and the gamepad through Input (latched at the start of the next
// frame), focus at once through Application::SetFocused (focus is not the app-state event:
// the window backend raises that from minimising and restoring).
//
// A gamepad is fed as a whole state each frame; the feed turns it into the events that changed
// (connected, each button, each axis), so a recording holds only changes. The keys the pad's
// controls hold under the key bindings (PadKeys) follow from those events wherever they come
// from, live or replayed; a key is down while a key event or a pad control holds it.
#include <functional>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/input/Gamepad.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"

namespace engine {

class InputFeed {
 public:
  static void Feed(const InputEvent& event);

  static void Key(engine::Key key, bool down) { Feed(InputEvent::KeyEvent(key, down)); }
  static void Text(std::string_view utf8) { Feed(InputEvent::TextEvent(utf8)); }
  static void PointerMove(glm::vec2 position) { Feed(InputEvent::PointerMoveEvent(position)); }
  static void PointerButton(glm::vec2 position, int button, bool down) {
    Feed(InputEvent::PointerButtonEvent(position, button, down));
  }
  // The pad's whole state: feeds what changed since the last state fed.
  static void Gamepad(const GamepadState& state);
  static void Focus(bool focused) { Feed(InputEvent::FocusEvent(focused)); }

  // Listeners hear every event before it takes effect. Returns an id for RemoveListener.
  using Listener = std::function<void(const InputEvent&)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // The pad as fed so far (what Gamepad diffs against).
  static const GamepadState& pad();
  // A new engine: no pad state (listeners stay until removed).
  static void Reset();
};

}  // namespace engine
