#pragma once
// Gamepads through SDL's game-controller API, hot-plugged: the first connected pad is the one in
// use (when it goes, the next one takes over). Each frame its sticks and triggers (a small dead
// zone, sticks y up) and buttons go to InputFeed::Gamepad, which also holds the keys its controls
// are bound to (PadKeys). A control newly held while a dialog covers the game (an ad, the
// consent form) goes to that dialog as its key; if the dialog takes it, the game sees the
// control released until it is let go, as a taken key is never held.
#include <array>
#include <functional>
#include <vector>

#include "platform/input/GamepadControl.h"
#include "platform/input/Key.h"

typedef struct _SDL_GameController SDL_GameController;

namespace engine::sdl_gl {

class GamepadInput {
 public:
  // Needs SDL's game-controller subsystem; opens the pads already plugged in.
  GamepadInput();
  ~GamepadInput();
  GamepadInput(const GamepadInput&) = delete;
  GamepadInput& operator=(const GamepadInput&) = delete;

  void DeviceAdded(int deviceIndex);
  void DeviceRemoved(int instanceId);
  // Feeds the pad in use; takePress is asked first about the bound key of each newly held
  // control (true: taken, e.g. by a dialog, and not fed as held).
  void Update(const std::function<bool(Key)>& takePress);
  // Lets go of the whole pad (focus lost, pad gone).
  void LetGoAll();

 private:
  std::vector<SDL_GameController*> pads_;
  static constexpr int kControls = static_cast<int>(GamepadControl::Count);
  std::array<bool, kControls> held_{};   // the control is held
  std::array<bool, kControls> taken_{};  // a dialog took its press: fed as released
  bool fedConnected_ = false;            // the last state it fed had a pad
};

}  // namespace engine::sdl_gl
