/*
 * Builds input events and converts them to and from one line of text. The factories fill an event,
 * ToText writes it as words separated by spaces, and Parse splits such a line, picks a branch by
 * the first word and checks the rest before calling the same factories. ToText and Parse must
 * change together, since one reads the forms the other writes. Typed text travels as hex so that
 * spaces or line breaks in it cannot split the line.
 */
#include "platform/input/InputEvent.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/input/GamepadControl.h"

namespace engine {
namespace {

// In GamepadAxis order: ToText indexes by axis, and Parse turns the index it finds back into the
// axis.
constexpr std::array<const char*, static_cast<int>(GamepadAxis::Count)> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

// Nine significant digits are enough to tell any two floats apart: 0.1f becomes 0.100000001, while
// 640.5 stays 640.5.
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return text;
}

// Succeeds only if the number fills the whole word: for '1.5x' the parse stops at the x, short of
// end, and the result is false.
bool ParseFloat(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ParseUpDown(const std::string& word, bool& down) {
  if (word == "down") return down = true, true;
  if (word == "up") return down = false, true;
  return false;
}

std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // The unsigned type matters: byte c3 gives the indexes 12 and 3, where a negative char would
  // index before the digits.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Appends to out, which may hold part of the bytes when it fails. Takes lowercase digits only, as
// Hex writes them.
bool Unhex(const std::string& hex, std::string& out) {
  if (hex.size() % 2) return false;
  auto nibble = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

}  // namespace

// The factories set just the fields their kind uses. The others keep their defaults, so
// operator==, which compares every field, sees no difference in the unused ones.
InputEvent InputEvent::KeyEvent(Key key, bool down) {
  InputEvent e;
  e.kind = Kind::Key;
  e.key = key;
  e.down = down;
  return e;
}
InputEvent InputEvent::TextEvent(std::string_view utf8) {
  InputEvent e;
  e.kind = Kind::Text;
  e.text = utf8;
  return e;
}
InputEvent InputEvent::PointerMoveEvent(glm::vec2 position) {
  InputEvent e;
  e.kind = Kind::PointerMove;
  e.position = position;
  return e;
}
InputEvent InputEvent::PointerButtonEvent(glm::vec2 position, int button, bool down) {
  InputEvent e;
  e.kind = Kind::PointerButton;
  e.position = position;
  e.button = button;
  e.down = down;
  return e;
}
InputEvent InputEvent::PadConnectedEvent(bool connected) {
  InputEvent e;
  e.kind = Kind::PadConnected;
  e.down = connected;
  return e;
}
InputEvent InputEvent::PadButtonEvent(GamepadButton button, bool down) {
  InputEvent e;
  e.kind = Kind::PadButton;
  e.padButton = button;
  e.down = down;
  return e;
}
InputEvent InputEvent::PadAxisEvent(GamepadAxis axis, float value) {
  InputEvent e;
  e.kind = Kind::PadAxis;
  e.axis = axis;
  e.value = value;
  return e;
}
InputEvent InputEvent::FocusEvent(bool focused) {
  InputEvent e;
  e.kind = Kind::Focus;
  e.down = focused;
  return e;
}

std::string InputEvent::ToText() const {
  const char* upDown = down ? "down" : "up";
  switch (kind) {
    case Kind::Key:
      return "key " + KeyName(key) + " " + upDown;
    case Kind::Text:
      return "text " + Hex(text);
    case Kind::PointerMove:
      return "pointer move " + Number(position.x) + " " + Number(position.y);
    case Kind::PointerButton:
      return std::string("pointer ") + upDown + " " + std::to_string(button) + " " +
             Number(position.x) + " " + Number(position.y);
    case Kind::PadConnected:
      return down ? "pad connected" : "pad disconnected";
    case Kind::PadButton:
      // The cast holds because the first GamepadControl values mirror GamepadButton.
      return std::string("pad button ") +
             GamepadControlName(static_cast<GamepadControl>(padButton)) + " " + upDown;
    case Kind::PadAxis:
      return std::string("pad axis ") + kAxisNames[static_cast<int>(axis)] + " " + Number(value);
    case Kind::Focus:
      return down ? "focus gained" : "focus lost";
  }
  return "";
}

std::optional<InputEvent> InputEvent::Parse(std::string_view text, std::string& error) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> w;
  for (std::string word; in >> word;) w.push_back(word);
  auto fail = [&](const std::string& why) -> std::optional<InputEvent> {
    error = why + " in '" + std::string(text) + "'";
    return std::nullopt;
  };
  if (w.empty()) return fail("no event");
  bool down = false;
  if (w[0] == "key") {
    if (w.size() != 3 || !ParseUpDown(w[2], down)) return fail("want 'key NAME down|up'");
    const Key key = KeyFromName(w[1]);
    // The round trip through KeyName refuses any spelling other than the canonical one.
    if (key == Key::None || KeyName(key) != w[1]) return fail("unknown key '" + w[1] + "'");
    return KeyEvent(key, down);
  }
  if (w[0] == "text") {
    std::string bytes;
    if (w.size() != 2 || !Unhex(w[1], bytes)) return fail("want 'text HEX'");
    return TextEvent(bytes);
  }
  if (w[0] == "pointer") {
    glm::vec2 p;
    // A move has four words and the button form five, so a move with the wrong count falls through
    // to the usage error below.
    if (w.size() == 4 && w[1] == "move") {
      if (!ParseFloat(w[2], p.x) || !ParseFloat(w[3], p.y)) return fail("bad position");
      return PointerMoveEvent(p);
    }
    if (w.size() != 5 || !ParseUpDown(w[1], down))
      return fail("want 'pointer move X Y' or 'pointer down|up B X Y'");
    if (w[2] != "0" && w[2] != "1" && w[2] != "2") return fail("pointer button is 0, 1 or 2");
    if (!ParseFloat(w[3], p.x) || !ParseFloat(w[4], p.y)) return fail("bad position");
    // The check above leaves a single digit, so '2' gives 2.
    return PointerButtonEvent(p, w[2][0] - '0', down);
  }
  if (w[0] == "pad") {
    if (w.size() == 2 && (w[1] == "connected" || w[1] == "disconnected"))
      return PadConnectedEvent(w[1] == "connected");
    if (w.size() == 4 && w[1] == "button") {
      const auto control = GamepadControlFromName(w[2]);
      // GamepadControl goes on past the buttons: LeftTrigger is 14, equal to GamepadButton::Count,
      // so it is refused here and belongs to the axis form.
      if (!control || static_cast<int>(*control) >= static_cast<int>(GamepadButton::Count))
        return fail("unknown pad button '" + w[2] + "'");
      if (!ParseUpDown(w[3], down)) return fail("want 'pad button NAME down|up'");
      return PadButtonEvent(static_cast<GamepadButton>(*control), down);
    }
    if (w.size() == 4 && w[1] == "axis") {
      for (int i = 0; i < static_cast<int>(kAxisNames.size()); ++i) {
        if (w[2] != kAxisNames[i]) continue;
        float v = 0;
        if (!ParseFloat(w[3], v) || v < -1 || v > 1) return fail("an axis value is -1 to 1");
        return PadAxisEvent(static_cast<GamepadAxis>(i), v);
      }
      return fail("unknown pad axis '" + w[2] + "'");
    }
    return fail("want 'pad connected|disconnected', 'pad button ...' or 'pad axis ...'");
  }
  if (w[0] == "focus" && w.size() == 2 && (w[1] == "lost" || w[1] == "gained"))
    return FocusEvent(w[1] == "gained");
  // Also reached by a focus line with a wrong or missing second word.
  return fail("unknown event");
}

}  // namespace engine
