#pragma once
// The application as game code sees it: quitting, opening links, the frame-rate wish and focus.
//
// OpenURL opens only http:// and https:// links (the scheme in any letter case) without spaces
// or control characters; anything else is refused with a log line. An accepted link is written
// to the log as "OpenURL: <url>"; outside headless mode it is then handed to the desktop's
// opener: posix_spawnp of "xdg-open" with the URL as its one argument, never through a shell,
// so nothing in the URL is ever interpreted as a command. An opener that cannot be started (no
// xdg-open) or that ends with a failure (no browser) is logged and kept as a link failure, which
// the game takes to tell the player (TakeLinkFailures).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application {
 public:
  // Asks the app loop to end after the current frame.
  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }

  static void OpenURL(const std::string& url);
  static bool IsOpenableUrl(std::string_view url);

  // A link the desktop could not open, and why ("xdg-open was not found").
  struct LinkFailure {
    std::string url;
    std::string why;
  };
  // The failures since the last call, oldest first, each logged as a warning (main thread). The
  // opener's end is seen off the main thread; this hands it over safely.
  static std::vector<LinkFailure> TakeLinkFailures();
  // Keeps a failure for TakeLinkFailures (from any thread).
  static void ReportLinkFailure(const std::string& url, const std::string& why);

  // Frames per second the loop aims for; 0 (or less) = the backend's default, vsync.
  static inline int targetFrameRate = 0;
  // Whether the window has the player's focus; the window backend keeps it current through
  // SetFocused.
  static inline bool isFocused = true;
  // Focus changes: the window backend calls SetFocused when its window gains or loses the
  // player's focus, between frames on the main thread. A change sets isFocused and calls every
  // listener at once (each an error boundary); the same value again calls nobody. The game's
  // pause-on-focus-loss listens here. Listeners last until removed or until a new engine.
  using FocusListener = std::function<void(bool focused)>;
  static int AddFocusListener(FocusListener listener);
  static void RemoveFocusListener(int id);
  static void SetFocused(bool focused);
  // No desktop to open links on: OpenURL only logs. Off only where the window backend runs.
  static inline bool headless = true;

  // Starts a program from an argument vector (argv[0] is the program, looked up in PATH);
  // false when it could not be started. The real one reports a program that ends with a failure
  // through ReportLinkFailure. Tests put a stub here; empty restores the real one.
  using Spawner = std::function<bool(const std::vector<std::string>& argv)>;
  static void SetSpawner(Spawner spawner);
  // Blocks until every opener the real spawner started has ended and any failure is reported
  // (tests, which must not race the waiter thread).
  static void WaitForOpeners();

  // A new engine: no quit request, default frame rate, focused without listeners, the real
  // spawner, no link failures.
  static void Reset();

 private:
  static inline bool quitRequested_ = false;
};

}  // namespace engine
