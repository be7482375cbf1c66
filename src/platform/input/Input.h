#pragma once
// Input: what the player's keyboard, pointer and gamepad do, as game code reads it each frame.
//
// Backends (the window, tests, the autopilot) feed events at any time between frames; the input
// system latches them at the start of each frame (step 1 of Engine::Frame), so for one whole
// frame every reader sees the same answer:
//   GetKey(k)      held at the start of this frame
//   GetKeyDown(k)  went down since the previous frame
//   GetKeyUp(k)    went up since the previous frame
// A key pressed and released between two frames reads Down and Up in the next frame (a tap is
// never lost) but not held. The pointer and its buttons work the same way.
// Pointer positions are screen pixels with the origin at the bottom-left corner and y up, the
// same space as the UI's rects; a backend with a top-left origin flips y before feeding.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/input/Gamepad.h"
#include "platform/input/Key.h"

namespace engine {

class Input {
 public:
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  // By name ("Tab", "LeftShift"); an unknown name reads false.
  static bool GetKey(std::string_view name) { return GetKey(KeyFromName(name)); }
  static bool GetKeyDown(std::string_view name) { return GetKeyDown(KeyFromName(name)); }
  static bool GetKeyUp(std::string_view name) { return GetKeyUp(KeyFromName(name)); }
  static bool anyKeyDown();
  // Whether any key went down or up this frame.
  static bool anyKeyDownOrUp();
  // One press acts once: a control that acts on a key's press this frame takes it (the UI does,
  // for the focused control and hotkeys), and a later reader that acts on presses leaves a taken
  // one alone. GetKeyDown still reads it.
  static void TakePress(Key key);
  static bool PressTaken(Key key);
  // Text typed since the previous frame (UTF-8), for text entry fields.
  static const std::string& inputString();

  // Pointer (mouse or the first touch). Buttons: 0 left/touch, 1 right, 2 middle.
  static glm::vec2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  static const GamepadState& gamepad();
  static bool GetGamepadButtonDown(GamepadButton button);
  static bool GetGamepadButtonUp(GamepadButton button);

  // Feeding, for backends and tests; takes effect at the start of the next frame.
  static void FeedKey(Key key, bool down);
  static void FeedText(std::string_view utf8);
  static void FeedPointer(glm::vec2 position);
  static void FeedPointer(glm::vec2 position, int button, bool down);
  static void FeedGamepad(const GamepadState& state);

  // The input system calls this at the start of each frame.
  static void BeginFrame();
  // Everything released, nothing pending (a new engine).
  static void Reset();
};

}  // namespace engine
