#pragma once
// Feeds keys to InputFeed from several holders at once (the keyboard and gamepad controls bound
// to the same key in the window; the chaos player's own holds and its route driving): a key is
// down while anyone holds it, so letting go of the stick doesn't release an arrow key still held
// on the keyboard. Each holder pairs its holds and lets-go.
#include <array>

#include "platform/input/Key.h"

namespace engine {

class KeyFeed {
 public:
  void Hold(Key key);
  void LetGo(Key key);
  bool held(Key key) const;
  // Lets go of every key held, whoever holds it.
  void LetGoAll();

 private:
  std::array<int, static_cast<int>(Key::Count)> holders_{};
};

}  // namespace engine
