// What the window hears reaches the game: mouse, touch, keyboard and gamepad events pushed
// through SDL's own queue, as a player's would arrive, drive the UI through Input and
// UiSystem; focus changes reach the focus listeners and the app-state subscribers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/adsdk/AppStateEventNotifier.h"
#include "platform/app/Application.h"
#include "platform/backends/WindowFixture.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"

namespace engine::window_test {
namespace {

// Queues a copy of the event, which the game sees only when a later Frame() runs. SDL_PushEvent
// returns 1 when queued, 0 when a filter drops it and a negative number on error. The ASSERT
// leaves only this helper, so the calling test carries on after a failure.
void Push(SDL_Event e) {
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Screen pixels (y up) to window coordinates (y down).
void Mouse(glm::vec2 p, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(p.x);
  // The bottom pixel row, p.y = 0, becomes the window's last row, kScreen.y - 1; without the -1 it
  // would fall just outside the window.
  e.button.y = kScreen.y - 1 - static_cast<int>(p.y);
  Push(e);
}

// Touch positions are fractions of the window, not pixels: a point a quarter of the way up gets y
// = 0.75. The fixed finger id makes a down and the following up the same touch.
void Finger(glm::vec2 p, Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = 7;
  e.tfinger.x = p.x / kScreen.x;
  e.tfinger.y = 1.0f - p.y / kScreen.y;
  Push(e);
}

// Only the key code and modifiers are filled in; the scancode stays 0, so these tests reach the
// game by key code alone.
void KeyEvent(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  Push(e);
}

void WindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  Push(e);
}

void Focus(bool gained) {
  WindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

class InputEvents : public WindowTest {
 protected:
  // Runs after the member initialisers below, so the button already exists. The three listeners
  // write to one list, which lets a test check the order of the events as well as their number.
  InputEvents() {
    canvas.AddComponent<Canvas>();
    throttle.onPress.AddListener([this] { events.push_back("press"); });
    throttle.onRelease.AddListener([this] { events.push_back("release"); });
    throttle.onClick.AddListener([this] { events.push_back("click"); });
  }
  // Both anchors meet in one point of the parent, so sizeDelta is the whole size of the panel and
  // does not stretch with the parent.
  Object& Panel(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                glm::vec4 color) {
    Object& o = world.Create(name, &parent);
    auto& r = o.AddComponent<UiRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.sizeDelta = size;
    o.AddComponent<Image>().color = color;
    return o;
  }
  // Needs an object that ScreenRect can place, as the result is dereferenced at once. The centre
  // has y up, as Mouse and Finger expect.
  glm::vec2 CenterOf(const Object& o) {
    return UiLayout::ScreenRect(o, glm::vec2(kScreen))->center();
  }

  // The order of these members matters: each initialiser uses the one before it, from canvas to
  // panel to button.
  Object& canvas = world.Create("Canvas");
  Object& throttleObject = Panel(canvas, "Throttle", {0.85f, 0.2f}, {200, 200}, {0, 1, 0, 1});
  Button& throttle = throttleObject.AddComponent<Button>();
  std::vector<std::string> events;
};

TEST_F(InputEvents, PressingPlayShowsTheShowroom) {
  const glm::vec4 menuColor{0.8f, 0.2f, 0.2f, 1}, showroomColor{0.2f, 0.3f, 0.9f, 1};
  Object& menu = Panel(canvas, "MainMenu", {0.5f, 0.5f}, {1280, 720}, menuColor);
  Object& play = Panel(menu, "Play", {0.5f, 0.3f}, {300, 100}, {1, 1, 1, 1});
  Object& showroom = Panel(canvas, "Showroom", {0.5f, 0.5f}, {1280, 720}, showroomColor);
  showroom.SetActive(false);
  play.AddComponent<Button>().onClick.AddListener([&] {
    menu.SetActive(false);
    showroom.SetActive(true);
  });
  // The point (20, 20) lies in the corner, far from the Play button in the middle, so its colour
  // tells which of the two full panels is drawn.
  EXPECT_TRUE(ColorNear(Frame().At(20, 20), menuColor));
  const glm::vec2 at = CenterOf(play);
  Mouse(at, true);
  // Gives the press a frame of its own, so that the button is already held when the release
  // arrives.
  Frame();
  Mouse(at, false);
  EXPECT_TRUE(ColorNear(Frame().At(20, 20), showroomColor));
  EXPECT_FALSE(menu.activeSelf());
}

TEST_F(InputEvents, HoldingTheThrottleWithThePointerPressesUntilReleased) {
  const glm::vec2 at = CenterOf(throttleObject);
  Mouse(at, true);
  // Thirty frames of holding must still give a single "press": the event marks the change and does
  // not repeat each frame.
  Frames(30);
  EXPECT_EQ(events, std::vector<std::string>{"press"});
  EXPECT_TRUE(throttle.isPressed());
  Mouse(at, false);
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "click"}));
}

TEST_F(InputEvents, ATouchIsThePointer) {
  const glm::vec2 at = CenterOf(throttleObject);
  Finger(at, SDL_FINGERDOWN);
  Frame();
  EXPECT_TRUE(throttle.isPressed());
  Finger(at, SDL_FINGERUP);
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "click"}));
}

// A button naming an action answers to the key bound to it now.
TEST_F(InputEvents, HotkeysFollowTheKeyBindings) {
  throttle.hotkey = "throttle";
  KeyEvent(SDLK_UP, true);
  Frame();
  EXPECT_TRUE(throttle.isPressed());
  KeyEvent(SDLK_UP, false);
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "click"}));

  events.clear();
  // Starts from the defaults so that only the throttle differs; the change counts once SetCurrent
  // installs the copy.
  KeyBindings rebound = KeyBindings::Defaults();
  rebound.Bind("throttle", Key::W);
  KeyBindings::SetCurrent(rebound);
  KeyEvent(SDLK_UP, true);
  KeyEvent(SDLK_UP, false);
  Frame();
  EXPECT_TRUE(events.empty()) << "the old key";
  KeyEvent(SDLK_w, true);
  Frame();
  EXPECT_EQ(events, std::vector<std::string>{"press"});
  // Lets W go so that the test does not end with a key held.
  KeyEvent(SDLK_w, false);
  Frame();
}

TEST_F(InputEvents, WindowKeysStayWithTheWindow) {
  KeyEvent(SDLK_F12, true);
  KeyEvent(SDLK_F12, false);
  Frame();
  // Down and up arrive before the same frame, so a key passed on to the game would show as a
  // release here.
  EXPECT_FALSE(Input::GetKeyUp(Key::F12));
  EXPECT_TRUE(world.log().Contains("screenshot saved: " + WindowEnvironment::ContentDir() +
                                   "/shots/busgame-"));
  int shots = 0;
  for (const auto& f :
       std::filesystem::directory_iterator(WindowEnvironment::ContentDir() + "/shots"))
    shots += f.path().extension() == ".png" ? 1 : 0;
  // At least one, not exactly one, since the folder may hold pictures from earlier runs.
  EXPECT_GE(shots, 1);
}

TEST_F(InputEvents, LosingFocusLetsGoAndTellsListenersButIsNoBackground) {
  throttle.hotkey = "throttle";
  std::vector<std::string> heard;
  Application::AddFocusListener([&](bool focused) { heard.push_back(focused ? "focus" : "blur"); });
  // Writes to the same list as the focus listener, so a "Background" raised by the focus loss
  // would turn up among the expected entries.
  ads::AppStateEventNotifier::Subscribe(
      [&](ads::AppState s) { heard.push_back(ads::ToString(s)); });
  KeyEvent(SDLK_UP, true);
  Frame();
  ASSERT_TRUE(throttle.isPressed());
  Focus(false);
  Frame();
  EXPECT_FALSE(Application::isFocused);
  EXPECT_FALSE(throttle.isPressed()) << "the held key was let go";
  // Letting go through lost focus gives the same sequence as a normal release, the click included.
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "click"}));
  Focus(true);
  Frame();
  EXPECT_TRUE(Application::isFocused);
  EXPECT_EQ(heard, (std::vector<std::string>{"blur", "focus"}))
      << "an alt-tab is not the app going to the background";
  KeyEvent(SDLK_UP, false);  // the key comes up after the focus came back: nothing held
  Frame();
  EXPECT_EQ(events.size(), 3u);
}

// As on a phone: the app goes to the background when its window is minimised or hidden and
// comes back when it is restored or shown again; each change is raised once.
TEST_F(InputEvents, MinimisingAndRestoringTheWindowRaiseBackgroundAndForeground) {
  std::vector<std::string> heard;
  ads::AppStateEventNotifier::Subscribe(
      [&](ads::AppState s) { heard.push_back(ads::ToString(s)); });
  // The first three events must give one "Background", the next three one "Foreground", and the
  // last two one of each: eight events, four entries. The focus changes in between add nothing.
  for (Uint8 event : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN,
                      SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_SHOWN,
                      SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}) {
    WindowEvent(event);
    Frame();
  }
  EXPECT_EQ(heard,
            (std::vector<std::string>{"Background", "Foreground", "Background", "Foreground"}));
}

// A pad plugged in while the game runs: its trigger holds the throttle button through the
// bindings, its stick reads as analogue input, and pulling it out lets go.
TEST_F(InputEvents, AGamepadPluggedInDrivesTheButtonsAndLetsGoWhenUnplugged) {
  throttle.hotkey = "throttle";
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // With the full set of controller axes, the SDL_CONTROLLER_AXIS values can serve directly as the
  // raw axis numbers set below.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test Pad";
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  // This handle is the test's own, needed to set the axes; the game learns of the pad through
  // SDL's events in the next frame.
  SDL_Joystick* stick = SDL_JoystickOpen(device);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  Frame();
  EXPECT_TRUE(world.log().Contains("gamepad connected: Test Pad"));

  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  // The range of an axis is lopsided, -32768 to 32767; -32767 mirrors the trigger's full value,
  // and the two are expected to read as exactly -1 and 1.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32767);
  Frame();
  EXPECT_TRUE(throttle.isPressed());
  EXPECT_FLOAT_EQ(Input::gamepad().axis(GamepadAxis::RightTrigger), 1.0f);
  EXPECT_FLOAT_EQ(Input::gamepad().axis(GamepadAxis::LeftX), -1.0f);
  EXPECT_TRUE(Input::GetKey(Key::LeftArrow)) << "stick left holds the \"left\" key";

  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(device);
  Frame();
  Frame();
  EXPECT_TRUE(world.log().Contains("gamepad disconnected: Test Pad"));
  EXPECT_FALSE(throttle.isPressed());
  EXPECT_FALSE(Input::gamepad().connected);
  // Pulling the pad out ends the hold like an ordinary release, so press, release and click each
  // come once.
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "click"}));
}

}  // namespace
}  // namespace engine::window_test
