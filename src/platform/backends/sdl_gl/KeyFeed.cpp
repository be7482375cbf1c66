/*
 * Counts the holders of each key and passes on only the first hold and the last release.
 */
#include "platform/backends/sdl_gl/KeyFeed.h"

#include "platform/input/Input.h"

namespace engine::sdl_gl {

void KeyFeed::Hold(Key key) {
  if (key == Key::None) return;
  if (holders_[static_cast<int>(key)]++ == 0) Input::FeedKey(key, true);
}

void KeyFeed::LetGo(Key key) {
  if (key == Key::None) return;
  int& n = holders_[static_cast<int>(key)];
  // Two holders: the first release leaves 1 and feeds nothing.
  if (n > 0 && --n == 0) Input::FeedKey(key, false);
}

bool KeyFeed::held(Key key) const {
  return key != Key::None && holders_[static_cast<int>(key)] > 0;
}

}  // namespace engine::sdl_gl
