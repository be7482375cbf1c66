#pragma once
// The game in a window: an SDL2 window with an OpenGL 3.3 core context, the 3D view of the
// active camera, the UI over it, the ads and consent dialog over that, sound through the SDL
// audio device, and keyboard, mouse, touch and gamepad input fed to Input.
//
// One frame of the window loop: PollEvents (input and window events), Engine::Frame, Render
// (draws and hands the frame's sounds to the mixer), Present (shows it). Only one backend may
// exist at a time (it owns SDL). Its state outside itself: Screen::width/height follow the
// drawable size, the ad network's screen size too, and Application::SetFocused the focus.
//
// Window habits: resizable; F11 and Alt+Enter toggle fullscreen; F12 saves a screenshot into
// screenshotDir; F3 toggles the frame-time overlay (FrameOverlay); losing the focus lets go of
// every key and the pointer, calls Application::SetFocused(false) and raises the app-state
// Background event (Foreground when it comes back); closing the window, SIGTERM or SIGINT make
// PollEvents return false. A hidden backend shows no window and draws into an offscreen framebuffer
// (screenshots, tests, benchmarks); with SDL_VIDEODRIVER=offscreen it needs no display at all.
#include <cstddef>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/app/DisplayTarget.h"
#include "platform/backends/sdl_gl/RenderScale.h"
#include "platform/backends/sdl_gl/ScreenImage.h"

namespace engine::sdl_gl {

class AudioMixer;

struct WindowOptions {
  std::string title = "busgame";
  int width = 1280, height = 720;  // the window's first size (a hidden one keeps it)
  bool hidden = false;
  bool vsync = true;
  bool audio = true;                   // open a sound device (silent without one)
  std::string contentDir = "content";  // textures/, fonts/, audio/
  std::string screenshotDir;           // where F12 saves; "" = F12 does nothing
  // The share of the resolution the 3D view is drawn at (RenderScale); the UI is always sharp.
  float renderScale = RenderScale::kAuto;
};

// What the last Render drew.
struct FrameStats {
  int meshesDrawn = 0, meshesCulled = 0, lights = 0, drawCalls = 0;
  glm::ivec2 sceneSize{0};  // the 3D view's resolution
  std::size_t particles = 0;
  // The UI's quads (overlays included), how many of them came from the UI cache (UiCache), and
  // whether the cache was drawn again.
  std::size_t uiQuads = 0, uiQuadsFromCache = 0;
  bool uiCacheRedrawn = false;
  int meshesOccluded = 0;  // in the view but hidden behind opaque boxes, so not drawn
};

class WindowBackend final : public DisplayTarget {
 public:
  // Throws std::runtime_error naming what failed (SDL's or GL's own words).
  explicit WindowBackend(WindowOptions options);
  ~WindowBackend();
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  // Handles the events since the last call; false once the window was closed or the process
  // was asked to stop.
  bool PollEvents();
  void Render();
  void Present();
  // Waits until the GPU has finished the frame (benchmarks measure the whole of it).
  void Finish();

  // The frame Render drew (call before Present for a shown window).
  ScreenImage ReadPixels() const;
  // Saves the frame into screenshotDir as busgame-<date>-<time>.png; the path, or "" on failure.
  std::string SaveScreenshot();

  void ToggleFullscreen();
  bool fullscreen() const override;
  void SetFullscreen(bool on) override;
  // Drawable size in pixels.
  glm::ivec2 size() const;
  // Whether presenting waits for the display (asked for and granted by the driver).
  bool vsync() const;
  void SetVsync(bool on) override;
  // The display's refresh rate in Hz (60 when unknown).
  int refreshRate() const;
  bool minimized() const;
  // The render scale in force (a set share, or the automatic choice's current one).
  float renderScale() const;
  // A share from RenderScale::kMin to 1, or RenderScale::kAuto.
  void SetRenderScale(float setting) override;
  // Tells the automatic render scale how long the last shown frame took (the window loop).
  void FrameTook(double seconds);
  bool hidden() const;

  const FrameStats& stats() const;
  AudioMixer& mixer();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl_gl
