/*
 * Runs the game's window: it turns SDL events into engine input, draws each frame and shows it.
 * Poll drains the event queue, offering presses to the overlay before the game gets them, and
 * Render then draws the 3D view, lays it over the frame and adds the UI through the cache. Present
 * comes last, after any reading of pixels. The public methods mostly forward to Impl, which owns
 * SDL, the GL objects and the input state, and both input and drawing rely on the drawable size
 * that UpdateSize refreshes.
 */
#include "platform/backends/sdl_gl/WindowBackend.h"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>

#include "platform/adsdk/AdNetwork.h"
#include "platform/adsdk/AppStateEventNotifier.h"
#include "platform/adsdk/WindowAppState.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/backends/sdl_gl/AdOverlay.h"
#include "platform/backends/sdl_gl/AudioMixer.h"
#include "platform/backends/sdl_gl/ClipBank.h"
#include "platform/backends/sdl_gl/FontLibrary.h"
#include "platform/backends/sdl_gl/FrameOverlay.h"
#include "platform/backends/sdl_gl/GamepadInput.h"
#include "platform/backends/sdl_gl/GlApi.h"
#include "platform/backends/sdl_gl/KeyFromSdl.h"
#include "platform/backends/sdl_gl/QuadBatch.h"
#include "platform/backends/sdl_gl/RenderTarget.h"
#include "platform/backends/sdl_gl/SceneRenderer.h"
#include "platform/backends/sdl_gl/TextureCache.h"
#include "platform/backends/sdl_gl/UiCache.h"
#include "platform/backends/sdl_gl/UiRenderer.h"
#include "platform/backends/sdl_gl/ViewStretch.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputFeed.h"
#include "platform/input/KeyFeed.h"
#include "platform/render/Camera.h"

namespace engine::sdl_gl {
namespace {

// Call it straight after the SDL call that failed, since a later SDL call may replace the error
// text.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

// The window, its context and SDL itself, released in reverse order even when the backend's
// construction fails half-way.
struct Sdl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  Sdl(const WindowOptions& o) {
    // Touches are the pointer here; SDL must not also turn them into mouse events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Pads are read whatever the focus (a hidden window never has it); the backend itself
    // ignores them while the player's window is in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
      Fail("cannot start SDL video");
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the 3D view draws into a target with depth
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              o.width, o.height, flags);
    if (!window) Fail("cannot open a window");
    context = SDL_GL_CreateContext(window);
    if (!context) Fail("cannot get an OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(window, context);
  }
  // The context goes before its window, and SDL itself last.
  ~Sdl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// Looked up on each use instead of kept, because the current engine can change while the window
// lives. Callers must test for null.
ads::AdNetwork* Network() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetSystem<ads::AdNetwork>() : nullptr;
}

// Local time to the second, 15 characters long. Two calls within a second give the same text, so
// SaveScreenshot has to tell such files apart.
std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

struct WindowBackend::Impl {
  explicit Impl(WindowOptions o)
      : options(std::move(o)),
        sdl(options),
        textures(options.contentDir + "/textures"),
        fonts(options.contentDir + "/fonts"),
        ui(textures, fonts),
        overlay(fonts.Default()),
        frameOverlay(fonts.Default()),
        scale(options.renderScale),
        scene(textures),
        clips(options.contentDir + "/audio"),
        mixer(clips, options.audio) {
    SetVsync(options.vsync);
    UpdateSize();
  }

  // The field records whether the driver accepted the interval, not what was asked for: a refused
  // request leaves it false.
  void SetVsync(bool on) {
    vsync = on && SDL_GL_SetSwapInterval(1) == 0;
    if (!on) SDL_GL_SetSwapInterval(0);
  }

  // Separates window points from drawable pixels, which differ on high-density displays: an
  // 800x600 window with a 1600x1200 drawable gives a pointScale of 2. Sizes are raised to at least
  // 1, so the divisions here and the render targets made from them never meet a zero.
  void UpdateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl.window, &w, &h);
    drawable = {std::max(w, 1), std::max(h, 1)};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(sdl.window, &ww, &wh);
    pointScale = {static_cast<float>(drawable.x) / static_cast<float>(std::max(ww, 1)),
                  static_cast<float>(drawable.y) / static_cast<float>(std::max(wh, 1))};
    Screen::width = drawable.x;
    Screen::height = drawable.y;
    if (ads::AdNetwork* n = Network()) n->SetScreenSize(drawable.x, drawable.y);
  }

  // Window points (top-left origin) to screen pixels (bottom-left origin).
  glm::vec2 Pixel(float x, float y) const {
    // Adding half aims at the centre of the point, and the subtraction flips y. With a scale of 2
    // and a drawable 1200 high, point (10, 20) becomes (21, 1159).
    return {(x + 0.5f) * pointScale.x, static_cast<float>(drawable.y) - (y + 0.5f) * pointScale.y};
  }

  // True means that the overlay used the press and the game must not see it. Keyboard and gamepads
  // both go through here.
  bool TakePress(Key key) { return overlay.KeyDown(key); }

  // The window's own shortcuts are taken on the press and return before the key is recorded as
  // held. Their release therefore finds nothing in keyboardHeld and is not passed on either.
  void KeyEvent(const SDL_KeyboardEvent& e) {
    if (e.repeat) return;
    const bool down = e.type == SDL_KEYDOWN;
    if (down &&
        (e.keysym.sym == SDLK_F11 || (e.keysym.sym == SDLK_RETURN && (e.keysym.mod & KMOD_ALT)))) {
      ToggleFullscreen();
      return;
    }
    if (down && e.keysym.sym == SDLK_F3) {
      frameOverlay.Toggle();
      return;
    }
    if (down && e.keysym.sym == SDLK_F12) {
      screenshotPending = true;
      return;
    }
    const Key key = KeyFromSdl(e.keysym.sym);
    if (key == Key::None) return;
    if (down) {
      // A press the overlay takes is not recorded, so its release is dropped below and the game
      // gets no release without a press.
      if (keyboardHeld.count(key) || TakePress(key)) return;
      keyboardHeld.insert(key);
      keys.Hold(key);
    } else if (keyboardHeld.erase(key)) {
      keys.LetGo(key);
    }
  }

  // button is an index from 0 to 2 into pointerDown. That array holds what the game was told, not
  // the physical state, which keeps its presses and releases paired.
  void PointerButton(glm::vec2 p, int button, bool down) {
    pointer = p;
    overlay.PointerMoved(p);
    // pointerDown stays false for a press the overlay takes, so the release that follows matches
    // it below and reaches the game as a plain move.
    if (down && button == 0 && overlay.PointerDown(p, drawable)) {
      InputFeed::PointerMove(p);
      return;
    }
    if (down == pointerDown[button]) {
      InputFeed::PointerMove(p);
      return;
    }
    pointerDown[button] = down;
    InputFeed::PointerButton(p, button, down);
  }

  // Sends the releases that might go to another window once focus is lost, which would leave keys
  // stuck down. A real release arriving later finds the state already cleared and causes no second
  // one.
  void LetGoOfEverything() {
    for (Key k : keyboardHeld) keys.LetGo(k);
    keyboardHeld.clear();
    gamepads.LetGoAll();
    for (int b = 0; b < 3; ++b)
      if (pointerDown[b]) PointerButton(pointer, b, false);
  }

  void FocusChanged(bool focused) {
    // Releases go out before the game hears of the lost focus.
    if (!focused) LetGoOfEverything();
    InputFeed::Focus(focused);
  }

  // The app's background and foreground come from minimising and restoring, not from focus.
  void AppStateEvent(ads::WindowAppState::Event event) {
    // The tracker sees the event even without an ad network, so its state is right when one
    // appears later. An empty result means there is nothing to announce.
    const std::optional<ads::AppState> state = appState.On(event);
    if (state && Network()) ads::AppStateEventNotifier::Raise(*state);
  }

  void WindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
        // One resize may send both events; measuring twice does no harm.
        UpdateSize();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        FocusChanged(false);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        FocusChanged(true);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        AppStateEvent(ads::WindowAppState::Event::Minimized);
        break;
      case SDL_WINDOWEVENT_HIDDEN:
        AppStateEvent(ads::WindowAppState::Event::Hidden);
        break;
      case SDL_WINDOWEVENT_RESTORED:
        AppStateEvent(ads::WindowAppState::Event::Restored);
        break;
      case SDL_WINDOWEVENT_SHOWN:
        AppStateEvent(ads::WindowAppState::Event::Shown);
        break;
      default:
        break;
    }
  }

  // Returns false once a quit was seen, but still handles the events queued behind it.
  bool Poll() {
    UpdateSize();  // a new engine's ad network learns the screen before its first frame
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_WINDOWEVENT:
          WindowEvent(e.window);
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          KeyEvent(e.key);
          break;
        case SDL_TEXTINPUT:
          // While a modal overlay is up, typed text must not reach the game behind it.
          if (!overlay.Modal()) InputFeed::Text(e.text.text);
          break;
        case SDL_MOUSEMOTION:
          // Mouse events made from touches are skipped, as TouchEvent already handles the finger
          // and a tap would count twice.
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          pointer = Pixel(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
          overlay.PointerMoved(pointer);
          InputFeed::PointerMove(pointer);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          if (e.button.which == SDL_TOUCH_MOUSEID) break;
          // SDL numbers the middle button before the right one, while the engine's order here is
          // left, right, middle. Other buttons give -1 and are dropped, since pointerDown has only
          // three places.
          const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                             : e.button.button == SDL_BUTTON_RIGHT  ? 1
                             : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
          if (button >= 0)
            PointerButton(Pixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                          button, e.type == SDL_MOUSEBUTTONDOWN);
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
          TouchEvent(e.tfinger);
          break;
        case SDL_CONTROLLERDEVICEADDED:
          gamepads.DeviceAdded(e.cdevice.which);
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          gamepads.DeviceRemoved(e.cdevice.which);
          break;
        default:
          break;
      }
    }
    // Runs after the queue is drained, so pads added or removed in this pass are already accounted
    // for.
    if (Application::isFocused || options.hidden)
      gamepads.Update([this](Key k) { return TakePress(k); });
    return running;
  }

  // The first finger down is the pointer until it lifts; other fingers are ignored.
  void TouchEvent(const SDL_TouchFingerEvent& f) {
    // SDL gives fingers as fractions of the window. They are turned into points first because
    // Pixel expects those: 0.25 of a 1600-pixel width at a scale of 2 is point 200, which becomes
    // pixel 401.
    const glm::vec2 p = Pixel(f.x * static_cast<float>(drawable.x) / pointScale.x,
                              f.y * static_cast<float>(drawable.y) / pointScale.y);
    // A second finger fails both tests while the first is down, as its id differs, so it can
    // neither move nor release the pointer.
    if (f.type == SDL_FINGERDOWN && !finger) {
      finger = f.fingerId;
      PointerButton(p, 0, true);
    } else if (finger && *finger == f.fingerId) {
      if (f.type == SDL_FINGERUP) {
        finger.reset();
        PointerButton(p, 0, false);
      } else {
        pointer = p;
        InputFeed::PointerMove(p);
      }
    }
  }

  void ToggleFullscreen() {
    // Asks the window rather than a stored flag, so a change made outside this method is not
    // missed.
    const bool on = !(SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (SDL_SetWindowFullscreen(sdl.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
      Log::Warning(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
    UpdateSize();
  }

  // Needs the GL context current. It leaves the finished frame bound and not yet shown, which Read
  // depends on.
  void Render() {
    UpdateSize();
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
    // The first frame has no earlier one to measure from.
    if (lastRender > 0) frameOverlay.FrameTook(now - lastRender);
    lastRender = now;
    // The default framebuffer of a hidden window has no dependable contents, so the frame goes to
    // a texture that can be read back.
    if (options.hidden)
      offscreen.Bind(drawable);
    else
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const unsigned target = options.hidden ? offscreen.id() : 0;
    glViewport(0, 0, drawable.x, drawable.y);
    // Cleared first, so a frame without a camera reports zeros for the scene instead of the last
    // view's numbers.
    stats = {};
    if (const Camera* camera = Camera::Active()) {
      // The 3D view in a target of its own at the render scale, with the depth the frame does
      // not have, then stretched (or copied) over the frame; the UI over it at full size.
      const glm::ivec2 sceneSize =
          glm::max(glm::ivec2(glm::round(glm::vec2(drawable) * scale.current())), glm::ivec2(1));
      // At a scale of 0.75 a 1280x720 frame gives a 960x540 view. The lower limit of 1 keeps a
      // tiny window from asking for an empty target.
      sceneTarget.Bind(sceneSize);
      glViewport(0, 0, sceneSize.x, sceneSize.y);
      scene.Draw(*camera, sceneTarget, static_cast<float>(Time::deltaTime));
      // Also binds the frame again and restores the full viewport, both of which the UI below
      // relies on.
      stretch.Draw(sceneTarget, target, drawable);
      const SceneRenderer::Stats& s = scene.stats();
      // Filled by position, so the order must follow the fields of FrameStats.
      stats = {s.drawn, s.culled, s.lights, s.drawCalls, sceneSize, s.particles};
      stats.meshesOccluded = s.occluded;
    } else {
      // Without a view nothing else covers the whole frame, and the last frame's pixels could show
      // through.
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    // Recording order is drawing order: the game's UI, then the ad overlay, then the frame figures
    // on top. The quads reach the frame when uiCache draws them, so that must come after the last
    // recording call.
    batch.Begin(drawable);
    ui.Draw(batch, drawable);
    overlay.Draw(batch, drawable);
    frameOverlay.Draw(batch, drawable,
                      {stats.drawCalls, stats.meshesDrawn, stats.lights, scale.current()});
    uiCache.Draw(batch, target);
    batch.End();
    const UiCache::Stats& u = uiCache.stats();
    stats.uiQuads = u.quads;
    stats.uiQuadsFromCache = u.fromCache;
    stats.uiCacheRedrawn = u.redrawn;
    mixer.Sync();
    // Taken here because the frame is complete and not yet swapped; after a swap the back buffer's
    // contents are undefined. With no directory set, the request is simply dropped.
    if (screenshotPending) {
      screenshotPending = false;
      if (!options.screenshotDir.empty()) SaveScreenshot();
    }
  }

  // Reads whichever framebuffer is bound, so call it after Render and before Present.
  ScreenImage Read() const {
    ScreenImage image;
    image.width = drawable.x;
    image.height = drawable.y;
    image.rgba.resize(static_cast<std::size_t>(drawable.x) * static_cast<std::size_t>(drawable.y) *
                      4);
    // Rows are written without padding, as the buffer's size assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, drawable.x, drawable.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL reads from the bottom row up; images go top down. The frame is opaque.
    const std::size_t row = static_cast<std::size_t>(drawable.x) * 4;
    // Swaps rows from both ends inwards: of five rows, 0 trades with 4 and 1 with 3, while the
    // middle one stays.
    for (int y = 0; y < drawable.y / 2; ++y)
      std::swap_ranges(
          image.rgba.begin() + static_cast<std::ptrdiff_t>(row * y),
          image.rgba.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)),
          image.rgba.begin() + static_cast<std::ptrdiff_t>(row * (drawable.y - 1 - y)));
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
  }

  // Returns the path written, or an empty string on failure.
  std::string SaveScreenshot() {
    namespace fs = std::filesystem;
    // The error code keeps filesystem failures from throwing; a directory that could not be made
    // shows up as a failed write below.
    std::error_code ec;
    fs::create_directories(options.screenshotDir, ec);
    const std::string stem = options.screenshotDir + "/busgame-" + Timestamp();
    std::string path = stem + ".png";
    // A second picture within the same second gets "-2", the next "-3", so none is overwritten.
    for (int n = 2; fs::exists(path, ec); ++n) path = stem + "-" + std::to_string(n) + ".png";
    if (!Read().SavePng(path)) {
      Log::Warning("screenshot: cannot write " + path);
      return "";
    }
    Log::Info("screenshot saved: " + path);
    return path;
  }

  // Members are built in this order and destroyed in reverse. The options come first because the
  // others read them, and SDL next so that the context exists before the GL objects are made and
  // outlives them.
  WindowOptions options;
  Sdl sdl;
  TextureCache textures;
  FontLibrary fonts;
  QuadBatch batch;
  UiCache uiCache;
  UiRenderer ui;
  AdOverlay overlay;
  FrameOverlay frameOverlay;
  RenderScale scale;
  SceneRenderer scene;
  // The frame has no depth (the UI and the stretch need none, and Mesa's software renderer draws
  // them on its fast paths only without); the 3D view has its own.
  RenderTarget offscreen{false};
  RenderTarget sceneTarget{true};
  ViewStretch stretch;
  ClipBank clips;
  AudioMixer mixer;
  GamepadInput gamepads;
  KeyFeed keys;
  std::set<Key> keyboardHeld;
  ads::WindowAppState appState;  // minimised or hidden: the app is in the background
  // Empty while no finger acts as the pointer.
  std::optional<SDL_FingerID> finger;
  glm::ivec2 drawable{1};
  glm::vec2 pointScale{1};
  glm::vec2 pointer{0};
  std::array<bool, 3> pointerDown{};  // pointer buttons fed down and not yet up
  bool vsync = false;
  bool screenshotPending = false;
  double lastRender = 0;  // seconds, when the last frame was drawn
  FrameStats stats;
};

// Impl must be built first, since glGetString needs the current context it creates.
WindowBackend::WindowBackend(WindowOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {
  Log::Info(std::string("window: OpenGL ") +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", video driver " +
            SDL_GetCurrentVideoDriver());
  // Mesa's llvmpipe takes its thread count from this variable; getenv gives null when it is unset.
  impl_->scale.Start(reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                     std::getenv("LP_NUM_THREADS"));
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
WindowBackend::~WindowBackend() = default;

bool WindowBackend::PollEvents() {
  return impl_->Poll();
}
void WindowBackend::Render() {
  impl_->Render();
}
void WindowBackend::Present() {
  // A hidden window's frame stays in the offscreen target, with nothing to swap.
  if (!impl_->options.hidden) SDL_GL_SwapWindow(impl_->sdl.window);
}
void WindowBackend::Finish() {
  // Blocks until the GPU has carried out the commands given so far.
  glFinish();
}
ScreenImage WindowBackend::ReadPixels() const {
  return impl_->Read();
}
std::string WindowBackend::SaveScreenshot() {
  return impl_->SaveScreenshot();
}
void WindowBackend::ToggleFullscreen() {
  impl_->ToggleFullscreen();
}
void WindowBackend::SetFullscreen(bool on) {
  // Toggles only on a difference, so repeating a request changes nothing.
  if (fullscreen() != on) ToggleFullscreen();
}
bool WindowBackend::fullscreen() const {
  // The desktop flag contains SDL's plain fullscreen bit, so either kind of fullscreen counts.
  return (SDL_GetWindowFlags(impl_->sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}
glm::ivec2 WindowBackend::size() const {
  return impl_->drawable;
}
bool WindowBackend::vsync() const {
  return impl_->vsync;
}
void WindowBackend::SetVsync(bool on) {
  impl_->SetVsync(on);
}
int WindowBackend::refreshRate() const {
  // SDL reports a rate of 0 when it is unknown; that and a failed query both fall back to 60.
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(impl_->sdl.window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}
bool WindowBackend::minimized() const {
  return (SDL_GetWindowFlags(impl_->sdl.window) & SDL_WINDOW_MINIMIZED) != 0;
}
bool WindowBackend::hidden() const {
  return impl_->options.hidden;
}
float WindowBackend::renderScale() const {
  return impl_->scale.current();
}
void WindowBackend::SetRenderScale(float setting) {
  // Render asks for the current scale each frame, so a change needs no rebuilding here.
  impl_->scale.Set(setting);
}
void WindowBackend::FrameTook(double seconds) {
  impl_->scale.FrameTook(seconds);
}
const FrameStats& WindowBackend::stats() const {
  // The next Render overwrites what this refers to; copy it to compare frames.
  return impl_->stats;
}
AudioMixer& WindowBackend::mixer() {
  return impl_->mixer;
}

}  // namespace engine::sdl_gl
