#pragma once
// Feeds keys to Input from several holders at once (the keyboard, gamepad controls bound to the
// same key): a key is down while anyone holds it, so letting go of the stick doesn't release
// an arrow key still held on the keyboard. Each holder pairs its holds and lets-go.
#include <array>

#include "platform/input/Key.h"

namespace engine::sdl_gl {

class KeyFeed {
 public:
  void Hold(Key key);
  void LetGo(Key key);
  bool held(Key key) const;

 private:
  std::array<int, static_cast<int>(Key::Count)> holders_{};
};

}  // namespace engine::sdl_gl
