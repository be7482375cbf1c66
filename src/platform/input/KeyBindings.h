#pragma once
// KeyBindings: which key does what. The game's actions ("throttle", "brake", "left", "right",
// "horn", "engine", "door", "pause", "camera") are bound to one key each, and a gamepad's
// controls are bound to hotkey targets.
//
// A Button's hotkey is a target: an action name (the key bound to it now) or a key name
// ("Space", "Escape"), so scenes name actions and the player decides the keys. The input feed
// holds a held gamepad control's target key (PadKeys), so a trigger holds the throttle button
// exactly as the key would, the D-pad moves the focus as the arrow keys do and A (South) presses
// the focused control as Return does. Actions and key names are matched ignoring case.
//
// The player's bindings live in a JSON file (DefaultPath):
//   { "keys":    { "throttle": "UpArrow", "horn": "H", ... },
//     "gamepad": { "RightTrigger": "throttle", "South": "Return", ... } }
// Both parts are optional and are laid over the defaults; "" unbinds. LoadFile falls back to
// the defaults, with one log line saying why, when the file is missing or broken (not JSON, an
// unknown action, key or control); SaveFile writes every binding, so a saved file reads back
// the same.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/GamepadControl.h"
#include "platform/input/Key.h"

namespace engine {

class KeyBindings {
 public:
  // The game's actions, in the order files list them.
  static const std::vector<std::string>& Actions();
  static KeyBindings Defaults();

  // The key bound to an action (Key::None when unbound or not an action).
  Key KeyFor(std::string_view action) const;
  void Bind(const std::string& action, Key key);
  // The hotkey target a gamepad control feeds ("" = nothing).
  const std::string& GamepadTarget(GamepadControl control) const;
  // The key that control holds while it is held (Key::None for nothing).
  Key GamepadKey(GamepadControl control) const;
  void BindGamepad(GamepadControl control, std::string target);

  // The key a hotkey target means: an action's key, else the key of that name, else None.
  Key Resolve(std::string_view target) const;

  std::string ToJson() const;
  // Laid over the defaults; empty with the reason in error when the text is broken.
  static std::optional<KeyBindings> FromJson(const std::string& text, std::string& error);
  static KeyBindings LoadFile(const std::string& path);
  // False (with a log line) when the file can't be written; makes the folder if needed.
  bool SaveFile(const std::string& path) const;
  // $XDG_CONFIG_HOME/busgame/bindings.json, else ~/.config/busgame/bindings.json (UserDirs).
  static std::string DefaultPath();

  // The bindings in force. Every new engine starts with the defaults (InputSystem); the window
  // loads the player's file.
  static const KeyBindings& Current();
  static void SetCurrent(KeyBindings bindings);
  // Changes with every SetCurrent: what was resolved with an older revision is resolved again.
  static std::uint64_t revision();

  bool operator==(const KeyBindings&) const = default;

 private:
  std::map<std::string, Key> keys_;  // action -> key
  std::vector<std::string> gamepad_ = std::vector<std::string>(
      static_cast<std::size_t>(GamepadControl::Count));  // by GamepadControl
};

}  // namespace engine
