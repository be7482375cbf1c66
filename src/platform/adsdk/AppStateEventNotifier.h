#pragma once
// Tells the game when the application goes to the background or comes back to the foreground.
// The app raises it from window focus changes (a test raises it directly); subscribers hear it
// in the next EarlyUpdate, on the main thread.
#include <functional>

namespace engine::ads {

enum class AppState { Background, Foreground };

// "Background", "Foreground".
const char* ToString(AppState state);

class AppStateEventNotifier {
 public:
  // Returns an id for Unsubscribe. Needs a running engine (throws EngineError otherwise).
  static int Subscribe(std::function<void(AppState)> handler);
  // Unknown ids, and calls after the engine has gone, do nothing.
  static void Unsubscribe(int id);
  static void Raise(AppState state);
};

}  // namespace engine::ads
