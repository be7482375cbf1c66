/*
 * Feeds the first connected gamepad to the game's input, after giving the window's own keys first
 * claim on each press. Device events keep pads_ in order of arrival, and Update reads the front
 * one once per call. held_ remembers which controls were down and taken_ which presses the caller
 * claimed; claimed controls are blanked before the state reaches InputFeed. When the pad in use
 * goes away, a neutral state is fed so that nothing stays pressed.
 */
#include "platform/backends/sdl_gl/GamepadInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/InputFeed.h"
#include "platform/input/KeyBindings.h"

namespace engine::sdl_gl {
namespace {

constexpr float kDeadZone = 0.12f;

// Rescales what lies beyond the dead zone so that output starts from 0 without a jump: 0.56 gives
// (0.56 - 0.12) / 0.88 = 0.5. The cap handles -32768, which is slightly beyond -1.
float Stick(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  const float v = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
  const float a = std::fabs(v);
  if (a < kDeadZone) return 0.0f;
  return std::copysign(std::min(1.0f, (a - kDeadZone) / (1.0f - kDeadZone)), v);
}

float Trigger(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f, 0.0f,
                    1.0f);
}

// The state with one control let go.
void Release(GamepadState& s, GamepadControl control) {
  using C = GamepadControl;
  // A stick axis serves two opposite controls, so releasing either one zeroes the whole axis.
  auto axis = [&](GamepadAxis a) { s.axes[static_cast<int>(a)] = 0; };
  switch (control) {
    case C::LeftTrigger:
      return axis(GamepadAxis::LeftTrigger);
    case C::RightTrigger:
      return axis(GamepadAxis::RightTrigger);
    case C::LeftStickLeft:
    case C::LeftStickRight:
      return axis(GamepadAxis::LeftX);
    case C::LeftStickUp:
    case C::LeftStickDown:
      return axis(GamepadAxis::LeftY);
    default:  // the buttons, in GamepadButton's order
      // The cast works only while the button controls have the same values as GamepadButton.
      s.buttons[static_cast<int>(control)] = false;
  }
}

const char* Name(SDL_GameController* pad) {
  const char* name = SDL_GameControllerName(pad);
  return name ? name : "unnamed gamepad";
}

// SDL's stick y grows downwards; the minus signs make up positive.
GamepadState Read(SDL_GameController* pad) {
  GamepadState s;
  s.connected = true;
  auto axis = [&](GamepadAxis a, float v) { s.axes[static_cast<int>(a)] = v; };
  axis(GamepadAxis::LeftX, Stick(pad, SDL_CONTROLLER_AXIS_LEFTX));
  axis(GamepadAxis::LeftY, -Stick(pad, SDL_CONTROLLER_AXIS_LEFTY));
  axis(GamepadAxis::RightX, Stick(pad, SDL_CONTROLLER_AXIS_RIGHTX));
  axis(GamepadAxis::RightY, -Stick(pad, SDL_CONTROLLER_AXIS_RIGHTY));
  axis(GamepadAxis::LeftTrigger, Trigger(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  axis(GamepadAxis::RightTrigger, Trigger(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  // In GamepadButton order.
  static constexpr SDL_GameControllerButton kButtons[] = {SDL_CONTROLLER_BUTTON_A,
                                                          SDL_CONTROLLER_BUTTON_B,
                                                          SDL_CONTROLLER_BUTTON_X,
                                                          SDL_CONTROLLER_BUTTON_Y,
                                                          SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                          SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                          SDL_CONTROLLER_BUTTON_BACK,
                                                          SDL_CONTROLLER_BUTTON_START,
                                                          SDL_CONTROLLER_BUTTON_LEFTSTICK,
                                                          SDL_CONTROLLER_BUTTON_RIGHTSTICK,
                                                          SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                          SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                          SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                          SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
  // kButtons must have an entry for each value below Count, in the same order.
  for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
    s.buttons[i] = SDL_GameControllerGetButton(pad, kButtons[i]) != 0;
  return s;
}

}  // namespace

GamepadInput::GamepadInput() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) DeviceAdded(i);
}

GamepadInput::~GamepadInput() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

void GamepadInput::DeviceAdded(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // The constructor's scan and a later event can report the same pad. Device indices shift as pads
  // come and go, so the instance id is compared.
  for (SDL_GameController* pad : pads_)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;  // known
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Warning(std::string("gamepad: cannot open device ") + std::to_string(deviceIndex) + ": " +
                 SDL_GetError());
    return;
  }
  pads_.push_back(pad);
  Log::Info(std::string("gamepad connected: ") + Name(pad) +
            (pads_.size() == 1 ? "" : " (another pad is in use)"));
}

// Takes an instance id, unlike DeviceAdded, which takes a device index. An id that was never
// opened is ignored.
void GamepadInput::DeviceRemoved(int instanceId) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [&](SDL_GameController* pad) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instanceId;
  });
  if (it == pads_.end()) return;
  Log::Info(std::string("gamepad disconnected: ") + Name(*it));
  // Only the front pad feeds the game, so losing another one changes nothing. After the erase the
  // next pad moves to the front and takes over.
  if (it == pads_.begin()) LetGoAll();
  SDL_GameControllerClose(*it);
  pads_.erase(it);
}

// takePress is asked once per press, when a bound control goes down; true means the caller used it
// up.
void GamepadInput::Update(const std::function<bool(Key)>& takePress) {
  // Without a pad the window feeds nothing, so a replayed pad is not let go every frame.
  if (pads_.empty() && !fedConnected_) return;
  GamepadState state = pads_.empty() ? GamepadState{} : Read(pads_.front());
  const KeyBindings& bindings = KeyBindings::Current();
  for (int i = 0; i < kControls; ++i) {
    const auto control = static_cast<GamepadControl>(i);
    // Tested before Release blanks the control, so held_ follows the real pad even while a press
    // is taken.
    const bool now = GamepadControlHeld(state, control, held_[i]);
    if (now != held_[i]) {
      held_[i] = now;
      const Key key = bindings.GamepadKey(control);
      // Letting go makes now false, which also clears the claim. A control without a key is never
      // claimed.
      taken_[i] = now && key != Key::None && takePress(key);
    }
    // Repeated on each call while the control is down, since Read brings its value back every
    // time.
    if (taken_[i]) Release(state, control);
  }
  InputFeed::Gamepad(state);
  fedConnected_ = state.connected;
}

// A control still down at the next Update counts as a new press. The neutral state goes out only
// if a connected pad was fed last, leaving input from elsewhere alone.
void GamepadInput::LetGoAll() {
  held_.fill(false);
  taken_.fill(false);
  if (fedConnected_) InputFeed::Gamepad(GamepadState{});
  fedConnected_ = false;
}

}  // namespace engine::sdl_gl
