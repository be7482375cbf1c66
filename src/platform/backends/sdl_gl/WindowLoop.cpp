/*
 * Drives the engine from a window in one of two runs: an offscreen one that ends in a PNG, or an
 * interactive one. Both build a WindowBackend from the loop's options, then repeat limit check,
 * PollEvents, beforeFrame, Engine::Frame and Render; the interactive run goes on to present, apply
 * display settings and wait. A quit raised inside the engine's frame still gets that frame drawn
 * in the offscreen run, while the interactive run leaves before drawing it.
 */
#include "platform/backends/sdl_gl/WindowLoop.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/app/Application.h"
#include "platform/app/DisplayApplier.h"
#include "platform/app/DisplaySettings.h"
#include "platform/backends/sdl_gl/WindowBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/KeyBindings.h"

namespace engine::sdl_gl {

int WindowLoop::Run(Engine& engine) {
  try {
    return options_.screenshot.empty() ? RunInteractive(engine) : RunScreenshot(engine);
  } catch (const std::exception& e) {
    Log::Error(std::string("error: window: ") + e.what());
    return 1;
  }
}

// A negative limit is off, and a frame limit of 0 stops before the first frame. The 1e-9 absorbs
// rounding: sixty steps of 1/60 may add up to just under 1.0, which would otherwise cost an extra
// frame.
bool WindowLoop::LimitReached(long frame, long frames, double seconds) {
  if (frames >= 0 && frame >= frames) return true;
  return seconds >= 0 && Time::time >= seconds - 1e-9;
}

int WindowLoop::RunScreenshot(Engine& engine) {
  WindowOptions w;
  w.hidden = true;
  w.audio = false;
  w.vsync = false;
  w.width = options_.width;
  w.height = options_.height;
  w.contentDir = options_.contentDir;
  w.renderScale = options_.renderScale > 0 ? options_.renderScale : 1.0f;
  WindowBackend window(w);
  // The default count applies only when neither limit is set: with seconds = 2 alone, frames stays
  // -1 and the time limit ends the run.
  const long frames =
      options_.frames < 0 && options_.seconds < 0 ? kScreenshotFrames : options_.frames;
  // Every frame is drawn: particles and fades move on with the drawing.
  bool drawn = false;
  for (long frame = 0; !LimitReached(frame, frames, options_.seconds); ++frame) {
    if (!window.PollEvents() || Application::quitRequested()) break;
    if (options_.beforeFrame) options_.beforeFrame();
    engine.Frame(kScreenshotStep);
    window.Render();
    drawn = true;
    if (Application::quitRequested()) break;
  }
  // With a limit of 0 or an immediate quit the loop draws nothing, and ReadPixels needs a drawn
  // frame.
  if (!drawn) window.Render();
  std::error_code ec;
  const auto parent = std::filesystem::path(options_.screenshot).parent_path();
  // A bare file name has no parent to create. An error here is not reported, since SavePng then
  // fails and is.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!window.ReadPixels().SavePng(options_.screenshot)) {
    Log::Error("error: screenshot: cannot write " + options_.screenshot);
    return 1;
  }
  Log::Info("screenshot saved: " + options_.screenshot);
  return 0;
}

int WindowLoop::RunInteractive(Engine& engine) {
  const std::string bindingsPath =
      options_.bindingsPath.empty() ? KeyBindings::DefaultPath() : options_.bindingsPath;
  std::error_code ec;
  // Asked before loading, so that a file found here is not overwritten by the defaults, whatever
  // LoadFile makes of it.
  const bool haveBindings = std::filesystem::exists(bindingsPath, ec);
  KeyBindings::SetCurrent(KeyBindings::LoadFile(bindingsPath));
  if (!haveBindings && KeyBindings::Defaults().SaveFile(bindingsPath))
    Log::Info("key bindings: wrote the defaults to " + bindingsPath + " for editing");

  WindowOptions w;
  w.width = options_.width;
  w.height = options_.height;
  w.contentDir = options_.contentDir;
  w.screenshotDir = options_.dataDir;
  w.renderScale = options_.renderScale;
  WindowBackend window(w);
  Application::headless = false;
  DisplaySettings::renderScaleForRun = options_.renderScale;
  DisplayApplier display(window, options_.renderScale);
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
  double last = now();
  for (long frame = 0; !LimitReached(frame, options_.frames, options_.seconds); ++frame) {
    const double start = now();
    if (!window.PollEvents() || Application::quitRequested()) break;
    // Start to start, so the time includes the wait below and is not clamped. Frame 0 has no shown
    // frame before it to measure.
    if (frame > 0) window.FrameTook(start - last);
    const double dt = std::clamp(start - last, 0.0, kLongestFrame);
    last = start;
    if (options_.beforeFrame) options_.beforeFrame();
    engine.Frame(dt);
    if (Application::quitRequested()) break;
    window.Render();
    window.Present();

    display.Apply(&engine.store());
    const int target = Application::targetFrameRate;
    // A rate of 0 means no wait here, because Present already waits for the display. Minimised
    // overrides even a set target.
    int rate = target > 0 ? target : window.vsync() ? 0 : window.refreshRate();
    if (window.minimized()) rate = 30;
    if (rate > 0) {
      // At 60 Hz with 10 ms of work, 6.67 ms remain; the cast cuts that to 6, so the requested
      // delay never exceeds the time left.
      const double wait = start + 1.0 / rate - now();
      if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
  }
  Application::headless = true;
  return 0;
}

}  // namespace engine::sdl_gl
