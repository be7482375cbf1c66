#pragma once
// Gamepads through SDL's game-controller API, hot-plugged: the first connected pad is the one in
// use (when it goes, the next one takes over). Each frame its sticks and triggers (a small dead
// zone, sticks y up) and buttons go to Input::FeedGamepad for analogue driving, and every
// control the key bindings map (KeyBindings::GamepadTarget) holds its target's key, so a
// trigger holds the throttle button like its key does.
#include <array>
#include <functional>
#include <vector>

#include "platform/input/GamepadControl.h"
#include "platform/input/KeyFeed.h"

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
  void DeviceRemoved(int instanceId, KeyFeed& keys);
  // Feeds the pad in use; takePress is asked first about each newly held key (true: taken,
  // e.g. by a dialog, and not held).
  void Update(KeyFeed& keys, const std::function<bool(Key)>& takePress);
  // Lets go of every key the pad holds (focus lost, pad gone).
  void LetGoAll(KeyFeed& keys);

 private:
  std::vector<SDL_GameController*> pads_;
  static constexpr int kControls = static_cast<int>(GamepadControl::Count);
  std::array<bool, kControls> held_{};  // the control is held
  std::array<Key, kControls> fed_{};    // the key it holds in the feed (None: none)
};

}  // namespace engine::sdl_gl
