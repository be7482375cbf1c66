/*
 * Keeps the map from actions to keys and the list of gamepad targets, and carries both to and from
 * JSON. Actions are stored in lower case, so every lookup lowers its argument first. Gamepad
 * targets stay as text and are resolved when asked for, so rebinding an action also moves the
 * controls that name it. Reading a file starts from the defaults and overwrites only what the file
 * names. One set is in force for the whole process, and replacing it raises the revision.
 */
#include "platform/input/KeyBindings.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/app/UserDirs.h"
#include "platform/core/BoundedRead.h"
#include "platform/core/Log.h"
#include "platform/core/QuotedText.h"
#include "platform/scene_io/JsonDoc.h"
#include "platform/scene_io/JsonPlace.h"
#include "platform/scene_io/JsonReader.h"
#include "platform/scene_io/JsonValue.h"

namespace engine {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A local static is built on first use, so callers don't depend on the order in which files
// initialize their globals.
KeyBindings& current() {
  static KeyBindings bindings = KeyBindings::Defaults();
  return bindings;
}

// A target must mean a key: an action or a key name ("" unbinds).
bool IsTarget(const std::string& target) {
  if (target.empty()) return true;
  for (const std::string& a : KeyBindings::Actions())
    if (Lower(target) == a) return true;
  return KeyFromName(target) != Key::None;
}

// Lays the entries over what b already holds; actions the file leaves out keep their keys.
void ReadKeys(scene_io::JsonReader& read, scene_io::JsonValue keys, KeyBindings& b) {
  read.Object(keys, "an object of action: key");
  for (scene_io::JsonValue value : keys) {
    read.At(value.key(), [&] {
      const std::string action = Lower(value.key());
      bool known = false;
      for (const std::string& a : KeyBindings::Actions()) known = known || action == a;
      if (!known) read.Fail("unknown action " + QuotedText(value.key()));
      if (!value.is_string())
        read.Fail("the key of " + QuotedText(value.key()) + " is not a text, got " + value.Dump());
      const Key key = KeyFromName(value.str());
      // None comes back both for an empty text, which unbinds the action, and for an unknown name;
      // only the second is an error.
      if (key == Key::None && !value.str().empty())
        read.Fail("unknown key " + QuotedText(value.str()) + " for " + QuotedText(value.key()));
      b.Bind(action, key);
    });
  }
}

// Stores each target as the text in the file rather than as a key, so a control set to "throttle"
// follows later changes of that action's key.
void ReadGamepad(scene_io::JsonReader& read, scene_io::JsonValue pad, KeyBindings& b) {
  read.Object(pad, "an object of control: action or key");
  for (scene_io::JsonValue value : pad) {
    read.At(value.key(), [&] {
      const auto control = GamepadControlFromName(std::string(value.key()));
      // Fail has to leave this function, since control is dereferenced below without another
      // check.
      if (!control) read.Fail("unknown gamepad control " + QuotedText(value.key()));
      if (!value.is_string())
        read.Fail("the target of " + QuotedText(value.key()) + " is not a text, got " +
                  value.Dump());
      const std::string target(value.str());
      if (!IsTarget(target))
        read.Fail(QuotedText(target) + " for " + QuotedText(value.key()) +
                  " is neither an action nor a key");
      b.BindGamepad(*control, target);
    });
  }
}

}  // namespace

// Entries must be lower case: ReadKeys and IsTarget lower their input and compare it with these as
// they stand.
const std::vector<std::string>& KeyBindings::Actions() {
  static const std::vector<std::string> actions = {"throttle", "brake", "left",  "right", "horn",
                                                   "engine",   "door",  "pause", "camera"};
  return actions;
}

KeyBindings KeyBindings::Defaults() {
  KeyBindings b;
  b.keys_ = {{"throttle", Key::UpArrow}, {"brake", Key::DownArrow}, {"left", Key::LeftArrow},
             {"right", Key::RightArrow}, {"horn", Key::H},          {"engine", Key::E},
             {"door", Key::F},           {"pause", Key::Escape},    {"camera", Key::C}};
  using C = GamepadControl;
  // Several controls may share a target, as the stick and the D-pad do for steering. The last
  // three name keys, not actions: with throttle rebound to W, RightTrigger holds W while DpadUp
  // still holds UpArrow.
  const std::pair<C, const char*> pad[] = {{C::RightTrigger, "throttle"},
                                           {C::LeftTrigger, "brake"},
                                           {C::LeftStickLeft, "left"},
                                           {C::LeftStickRight, "right"},
                                           {C::DpadLeft, "left"},
                                           {C::DpadRight, "right"},
                                           {C::West, "horn"},
                                           {C::North, "engine"},
                                           {C::East, "door"},
                                           {C::Start, "pause"},
                                           {C::Back, "camera"},
                                           {C::South, "Return"},
                                           {C::DpadUp, "UpArrow"},
                                           {C::DpadDown, "DownArrow"}};
  for (const auto& [control, target] : pad) b.BindGamepad(control, target);
  return b;
}

Key KeyBindings::KeyFor(std::string_view action) const {
  auto it = keys_.find(Lower(action));
  return it == keys_.end() ? Key::None : it->second;
}

// The action is not checked against Actions(). A name outside that list would be found by Resolve
// but not written by ToJson.
void KeyBindings::Bind(const std::string& action, Key key) {
  keys_[Lower(action)] = key;
}

Key KeyBindings::GamepadKey(GamepadControl control) const {
  return Resolve(GamepadTarget(control));
}

// at() throws std::out_of_range for Count or anything beyond it.
const std::string& KeyBindings::GamepadTarget(GamepadControl control) const {
  return gamepad_.at(static_cast<std::size_t>(control));
}

void KeyBindings::BindGamepad(GamepadControl control, std::string target) {
  gamepad_.at(static_cast<std::size_t>(control)) = std::move(target);
}

// Actions win over key names. "left" is both an action and an alias of LeftArrow: with the action
// bound to A it means A, while "LeftArrow" still means the arrow key. An action bound to None
// gives None and does not fall through to the key names.
Key KeyBindings::Resolve(std::string_view target) const {
  if (auto it = keys_.find(Lower(target)); it != keys_.end()) return it->second;
  return KeyFromName(target);
}

// The ordered JSON type keeps insertion order, so actions appear in the order of Actions().
// Unbound entries are written as "" rather than left out, because a missing entry would read back
// as its default.
std::string KeyBindings::ToJson() const {
  nlohmann::ordered_json keys = nlohmann::ordered_json::object();
  for (const std::string& a : Actions()) keys[a] = KeyName(KeyFor(a));
  nlohmann::ordered_json pad = nlohmann::ordered_json::object();
  for (int i = 0; i < static_cast<int>(GamepadControl::Count); ++i) {
    const auto control = static_cast<GamepadControl>(i);
    pad[GamepadControlName(control)] = GamepadTarget(control);
  }
  nlohmann::ordered_json doc;
  doc["keys"] = keys;
  doc["gamepad"] = pad;
  return doc.dump(2) + "\n";
}

std::optional<KeyBindings> KeyBindings::FromJson(const std::string& text, std::string& error) {
  try {
    const scene_io::JsonDoc doc = scene_io::JsonDoc::Parse(text, "");
    scene_io::JsonPlace at("");
    scene_io::JsonReader read(at);
    scene_io::JsonValue keys, gamepad;
    if (!doc.root().is_object()) read.Fail("the file must be an object, got " + doc.root().Dump());
    read.Members(doc.root(), {{"keys", &keys}, {"gamepad", &gamepad}}, "a bindings file");
    // The entries go into a local copy, so a failure halfway through hands the caller no partly
    // read bindings.
    KeyBindings b = Defaults();
    if (keys.valid()) read.At("keys", [&] { ReadKeys(read, keys, b); });
    if (gamepad.valid()) read.At("gamepad", [&] { ReadGamepad(read, gamepad, b); });
    return b;
  } catch (const std::exception& e) {
    error = MessageText(e.what());
    return std::nullopt;
  }
}

// Each path returns a complete set. A missing file is logged as information, an unreadable or
// broken one as a warning.
KeyBindings KeyBindings::LoadFile(const std::string& path) {
  const BoundedRead read = BoundedRead::File(path, BoundedRead::kSettingsLimit);
  if (read.status == BoundedRead::Status::Missing) {
    Log::Info("key bindings: no file at " + path + ", using the default bindings");
    return Defaults();
  }
  if (!read.ok()) {
    Log::Warning("key bindings: " + path + " cannot be read (" + read.why +
                 "), using the default bindings");
    return Defaults();
  }
  std::string error;
  if (auto b = FromJson(read.text, error)) {
    Log::Info("key bindings: read " + path);
    return *b;
  }
  Log::Warning("key bindings: " + path + " is broken (" + error + "), using the default bindings");
  return Defaults();
}

bool KeyBindings::SaveFile(const std::string& path) const {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // The result in ec is not examined: if the folder could not be made, opening the file fails and
  // the stream check below reports it.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::ofstream out(path, std::ios::trunc);
  out << ToJson();
  // Closing before the check flushes the buffered text, so a write error that shows up only then
  // is caught too.
  out.close();
  if (!out) {
    Log::Warning("key bindings: cannot write " + path);
    return false;
  }
  return true;
}

std::string KeyBindings::DefaultPath() {
  return (std::filesystem::path(UserDirs::ConfigHome()) / "busgame" / "bindings.json").string();
}

// The reference stays valid across SetCurrent, which assigns into the same object, but a string
// reference taken from GamepadTarget may not.
const KeyBindings& KeyBindings::Current() {
  return current();
}

namespace {

std::uint64_t g_revision = 0;

}  // namespace

// The revision rises even when the new bindings equal the old ones.
void KeyBindings::SetCurrent(KeyBindings bindings) {
  current() = std::move(bindings);
  ++g_revision;
}

std::uint64_t KeyBindings::revision() {
  return g_revision;
}

}  // namespace engine
