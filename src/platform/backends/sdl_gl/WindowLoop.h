#pragma once
// Runs the engine in the window (WindowBackend): events, a frame of the engine, drawing, then
// presenting, until the player closes the window, the game calls Application::Quit, or a
// --frames / --seconds limit is reached.
//
// Timing: the real time each frame took (at most 1/3 s after a hitch) is the engine's delta.
// With Application::targetFrameRate > 0 the loop waits out each frame to that rate without
// vsync; otherwise vsync paces it (or, where the driver doesn't sync, the display's refresh
// rate). A minimised window idles at a low rate.
//
// With a screenshot file the run is offscreen and reproducible: a hidden window, a fixed
// 1/60 s step, no sound device, and after the last frame (--frames, default
// kScreenshotFrames) the frame is written as PNG, at render scale 1 unless one is set.
//
// The player's display settings (DisplaySettings) apply from the frame after they change, in
// the window only (DisplayApplier, which also saves the window's own fullscreen switch); the
// command line's render scale holds until the player picks one.
//
// Key bindings come from bindingsPath (KeyBindings::LoadFile); when that file is missing the
// defaults are written there, for the player to edit.
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace engine::sdl_gl {

struct WindowLoopOptions {
  std::string contentDir = "content";
  std::string dataDir;       // F12 screenshots go here
  std::string bindingsPath;  // "" = KeyBindings::DefaultPath()
  std::string screenshot;    // a PNG to write after the last frame; "" = play in a window
  long frames = -1;          // stop after this many frames (-1: no limit)
  double seconds = -1;       // stop after this much game time (-1: no limit)
  int width = 1280, height = 720;
  float renderScale = 0;  // RenderScale's setting; automatic by default (1 for a screenshot)
  // Called after the window's events and before each frame of the engine (an input replay).
  std::function<void()> beforeFrame;
};

class WindowLoop {
 public:
  static constexpr long kScreenshotFrames = 120;
  static constexpr double kScreenshotStep = 1.0 / 60.0;
  static constexpr double kLongestFrame = 1.0 / 3.0;

  explicit WindowLoop(WindowLoopOptions options) : options_(std::move(options)) {}

  // The process exit code: 0, or 1 when the window can't open or the screenshot can't be
  // written (the reason on stderr and in the log).
  int Run(Engine& engine);

 private:
  int RunScreenshot(Engine& engine);
  int RunInteractive(Engine& engine);
  static bool LimitReached(long frame, long frames, double seconds);

  WindowLoopOptions options_;
};

}  // namespace engine::sdl_gl
