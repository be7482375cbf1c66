#pragma once
// When a desktop window counts as the app going to the background and coming back: as on a
// phone, where a notification shade or another app's dialog taking the focus is not a
// background, only minimising (or hiding) the window is, and restoring it is the foreground.
// Focus changes never count, so they are not fed here. The window backend feeds it the window
// events that do.
#include <optional>

#include "platform/adsdk/AppStateEventNotifier.h"

namespace engine::ads {

class WindowAppState {
 public:
  enum class Event { Minimized, Hidden, Restored, Shown };

  // The app state this event moves to, or nothing when the state stays as it is.
  std::optional<AppState> On(Event event);

 private:
  AppState state_ = AppState::Foreground;
};

}  // namespace engine::ads
