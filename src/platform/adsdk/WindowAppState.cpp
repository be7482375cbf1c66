/*
 * Folds window events into one app state and reports only the changes: Minimized then Hidden
 * yields Background once, and the second event returns nothing.
 */
#include "platform/adsdk/WindowAppState.h"

namespace engine::ads {

std::optional<AppState> WindowAppState::On(Event event) {
  AppState next = state_;
  switch (event) {
    case Event::Minimized:
    case Event::Hidden:
      next = AppState::Background;
      break;
    case Event::Restored:
    case Event::Shown:
      next = AppState::Foreground;
      break;
  }
  if (next == state_) return std::nullopt;
  state_ = next;
  return next;
}

}  // namespace engine::ads
