/*
 * Counts the holders of each key and passes on only the first hold and the last release. With two
 * holders the count runs 1, 2, 1, 0, and InputFeed gets one down and one up.
 */
#include "platform/input/KeyFeed.h"

#include "platform/input/InputFeed.h"

namespace engine {

void KeyFeed::Hold(Key key) {
  if (key == Key::None) return;
  if (holders_[static_cast<int>(key)]++ == 0) InputFeed::Key(key, true);
}

void KeyFeed::LetGo(Key key) {
  if (key == Key::None) return;
  int& n = holders_[static_cast<int>(key)];
  if (n > 0 && --n == 0) InputFeed::Key(key, false);
}

bool KeyFeed::held(Key key) const {
  return key != Key::None && holders_[static_cast<int>(key)] > 0;
}

void KeyFeed::LetGoAll() {
  for (int i = 1; i < static_cast<int>(Key::Count); ++i)
    if (holders_[i] > 0) {
      // With the count at zero, a late LetGo from a former holder does nothing.
      holders_[i] = 0;
      InputFeed::Key(static_cast<Key>(i), false);
    }
}

}  // namespace engine
