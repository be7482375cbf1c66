#pragma once
// InputEvent: one player input as data, and its line in an input recording.
//
// The text form (one event, no frame number; InputRecorder puts the frame in front):
//   key NAME down|up          a key by its canonical name (KeyName): "key UpArrow down"
//   text HEX                  typed UTF-8 text as hex bytes: "text 50696c6f74" ("Pilot")
//   pointer move X Y          the pointer moved, canvas pixels, origin bottom-left, y up
//   pointer down|up B X Y     pointer button B (0 left/touch, 1 right, 2 middle) at X Y
//   pad connected|disconnected
//   pad button NAME down|up   a gamepad button by its GamepadControlName ("South", "Start")
//   pad axis NAME VALUE       a stick or trigger (LeftX, LeftY, RightX, RightY, LeftTrigger,
//                             RightTrigger) moved to VALUE (-1..1, triggers 0..1)
//   focus lost|gained         the window lost or regained the player's focus
// Numbers are written with enough digits to read back the same float.
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/input/Gamepad.h"
#include "platform/input/Key.h"

namespace engine {

struct InputEvent {
  enum class Kind {
    Key,
    Text,
    PointerMove,
    PointerButton,
    PadConnected,
    PadButton,
    PadAxis,
    Focus
  };
  Kind kind = Kind::Key;
  Key key = Key::None;
  bool down = false;  // key, pointer and pad buttons; pad connected; focus gained
  std::string text;
  glm::vec2 position{0};
  int button = 0;  // pointer button
  GamepadButton padButton = GamepadButton::South;
  GamepadAxis axis = GamepadAxis::LeftX;
  float value = 0;

  static InputEvent KeyEvent(Key key, bool down);
  static InputEvent TextEvent(std::string_view utf8);
  static InputEvent PointerMoveEvent(glm::vec2 position);
  static InputEvent PointerButtonEvent(glm::vec2 position, int button, bool down);
  static InputEvent PadConnectedEvent(bool connected);
  static InputEvent PadButtonEvent(GamepadButton button, bool down);
  static InputEvent PadAxisEvent(GamepadAxis axis, float value);
  static InputEvent FocusEvent(bool focused);

  std::string ToText() const;
  // The event of a text form above; nullopt with the reason in error.
  static std::optional<InputEvent> Parse(std::string_view text, std::string& error);

  bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
