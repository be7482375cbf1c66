// A pause that pauses and time that is fair, on the real gameplay scene: the time limit stands
// still behind the pause panel (the pause button's hotkey or the window losing the focus) however
// long the player stays away; the bus drives on from resume as fast as it went into the pause;
// and every cut scene can be skipped, at any moment a person might press, into the state that
// waiting it out leaves.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/FeedHands.h"
#include "app/SceneSearch.h"
#include "gameplay/Bus_Load.h"
#include "gameplay/GameManagr_ForBus.h"
#include "gameplay/TimerTest.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/music/MusicPlayer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CameraRig.h"
#include "platform/vehicle/CarController.h"
#include "route/Bus_ContollerScript.h"
#include "route/CutSceneSkip.h"
#include "scenarios/AtTheWheel.h"
#include "scenarios/GameScene.h"

namespace {

using engine::Input;
using engine::Key;
using scenarios::AtTheWheel;
using testing_support::World;

GameManagr_ForBus& Game() {
  return *GameManagr_ForBus::Instance;
}

engine::Object& Bus() {
  return *Bus_ContollerScript::Instance->Player;
}

// A key tapped as a person does: down for one frame, then up.
void Tap(World& world, Key key) {
  Input::FeedKey(key, true);
  world.Frames(1);
  Input::FeedKey(key, false);
  world.Frames(1);
}

// The two ways a level pauses, and how the player comes back from each.
struct PauseWay {
  const char* what;
  std::function<void(World&)> pause;
  std::function<void()> back;  // before the Resume button
};
const PauseWay kPauseWays[] = {
    {"the pause key", [](World& w) { Tap(w, Key::Escape); }, [] {}},
    {"focus loss", [](World&) { engine::Application::SetFocused(false); },
     [] { engine::Application::SetFocused(true); }},
};

void PressResume() {
  engine::Button* resume = FindButton(*Game().pausePanel, "Resume");
  ASSERT_NE(resume, nullptr);
  resume->Click();
}

// Five seconds left and a pause of a minute: the level is still on after resume, the shown time
// stood still meanwhile, and the countdown goes on from where it stopped.
TEST(PauseAndTimeLimit, APauseLongerThanTheTimeLeftDoesNotFailTheLevel) {
  for (const PauseWay& way : kPauseWays) {
    SCOPED_TRACE(way.what);
    AtTheWheel level(2, 1);
    TimerTest& timer = *TimerTest::Instance;
    timer.timer = 5.0f;
    way.pause(level.world);
    ASSERT_TRUE(level.world.RunUntil([] { return Game().pausePanel->activeSelf(); }, 1));
    const std::string shown = timer.levelTime->text;
    const float left = timer.timer;
    int changed = 0;
    const double end = engine::Time::time + 60;
    while (engine::Time::time < end) {
      level.world.Frames(1);
      if (timer.levelTime->text != shown) ++changed;
    }
    EXPECT_EQ(changed, 0) << "the shown time moved during the pause";
    EXPECT_EQ(timer.timer, left);
    EXPECT_FALSE(Game().levelFailPanel->activeSelf());

    way.back();
    PressResume();
    level.world.RunFor(left - 1.0);
    EXPECT_FALSE(Game().levelFailPanel->activeSelf()) << "failed before its time was up";
    EXPECT_NE(timer.levelTime->text, shown) << "the countdown did not go on after resume";
    level.world.RunFor(2.0);
    EXPECT_TRUE(Game().levelFailPanel->activeSelf()) << "the time limit no longer fails";
  }
}

// The window loses the focus where no pause comes: on the objective panel, before the player has
// the bus. Five minutes away, the level is still on, the shown time as it was.
TEST(PauseAndTimeLimit, StandsStillWhileTheWindowHasNoFocus) {
  World world;
  scenarios::LoadLevel(world, 2, 1);
  world.Frames(1);
  ASSERT_TRUE(world.RunUntil([] { return Game().ObjectivePanel->activeSelf(); }, 30));
  TimerTest& timer = *TimerTest::Instance;
  const float left = timer.timer;
  engine::Application::SetFocused(false);
  world.RunFor(300);
  EXPECT_FALSE(Game().Paused()) << "no pause panel here";
  EXPECT_EQ(timer.timer, left);
  EXPECT_FALSE(Game().levelFailPanel->activeSelf());
  engine::Application::SetFocused(true);
  world.RunFor(1);
  EXPECT_LT(timer.timer, left) << "the countdown did not go on with the focus back";
}

// Up to speed, the throttle let go, paused for three seconds: after resume the bus rolls on at
// the speed it had when the pause took it.
TEST(PauseAndResume, TheBusKeepsItsSpeed) {
  for (const PauseWay& way : kPauseWays) {
    SCOPED_TRACE(way.what);
    AtTheWheel level(2, 1);
    Bus().RequireComponent<engine::Rigidbody>().isKinematic = false;
    const auto& car = Bus().RequireComponent<engine::CarController>();
    Input::FeedKey(Key::UpArrow, true);
    ASSERT_TRUE(level.world.RunUntil([&] { return car.forwardSpeedKmh() > 25.0f; }, 20));
    Input::FeedKey(Key::UpArrow, false);
    way.pause(level.world);
    float before = car.forwardSpeedKmh();
    ASSERT_TRUE(level.world.RunUntil(
        [&] {
          if (!Game().pausePanel->activeSelf()) before = car.forwardSpeedKmh();
          return Game().pausePanel->activeSelf();
        },
        1));
    level.world.RunFor(3);
    way.back();
    PressResume();
    level.world.Frames(2);
    EXPECT_NEAR(car.forwardSpeedKmh(), before, 1.5f);
  }
}

// ---- Skipping cut scenes ----

bool SkipShows() {
  const CutSceneSkip* skip = CutSceneSkip::Instance.get();
  return skip && skip->button->activeSelf();
}

// What a cut scene leaves behind: every object of the scene with its activity and the enabled
// state of each of its behaviours (cameras, panels, controls, the on-screen input, the
// dashboard), the bus's pose and body, the camera on the screen and where it stands, the music,
// the time scale and the focus. Not the words of a voice line: voices are the route's and play
// on through a skip (AVoiceLinePlaysOnThroughTheSkip).
using EndState = std::map<std::string, std::string>;

// Centimetres and hundredths: once the bus is free again, the physics settles it a hair
// differently after a long scene than after a short one.
std::string Pose(const engine::Transform& t) {
  std::ostringstream out;
  out.precision(2);
  const glm::vec3 p = t.position();
  const glm::quat q = t.rotation();
  out << std::fixed << p.x << " " << p.y << " " << p.z << " / " << q.w << " " << q.x << " " << q.y
      << " " << q.z;
  return out.str();
}

EndState Look(engine::Engine& engine) {
  EndState state;
  for (engine::Object* root : engine.roots())
    ForEachObject(*root, [&](engine::Object& o) {
      if (o.path().starts_with("/Canvas/Subtitles")) return;
      std::string s = o.activeSelf() ? "active" : "inactive";
      for (const auto& c : o.components())
        if (const auto* b = dynamic_cast<const engine::Behaviour*>(c.get()))
          s += " " + c->typeName() + (b->enabled() ? "+" : "-");
      state[o.path()] += s;
    });
  engine::Object& bus = Bus();
  state["bus pose"] = Pose(bus.transform());
  state["bus frozen"] = bus.RequireComponent<engine::Rigidbody>().isKinematic ? "yes" : "no";
  state["engine"] = bus.RequireComponent<engine::CarController>().engineRunning ? "on" : "off";
  state["music"] =
      std::to_string(Game().Morv_Music->RequireComponent<engine::MusicPlayer>().volume);
  state["time scale"] = std::to_string(engine::Time::timeScale);
  const engine::EventSystem* es = engine::EventSystem::current();
  const engine::Object* focus = es ? es->currentSelectedGameObject() : nullptr;
  state["focus"] = focus ? focus->path() : "none";
  const engine::Camera* camera = engine::Camera::Active();
  state["camera"] = camera ? camera->gameObject().path() + " " + Pose(camera->transform()) : "none";
  return state;
}

// The differences, one line each, for a failure message.
std::string Diff(const EndState& waited, const EndState& skipped) {
  std::string out;
  for (const auto& [key, value] : waited) {
    auto it = skipped.find(key);
    const std::string other = it == skipped.end() ? "(missing)" : it->second;
    if (other != value) out += "  " + key + ": waited " + value + ", skipped " + other + "\n";
  }
  for (const auto& [key, value] : skipped)
    if (!waited.count(key)) out += "  " + key + ": waited (missing), skipped " + value + "\n";
  return out;
}

// One way to meet a cut scene: the opening one, or the mid-route one (the bus put into the
// level's "MidCutScene" volume once driving). The scene plays once the Skip control shows.
enum class Which { Opening, MidRoute };

// A player's hands during the scene: called after each frame with the frames since the Skip
// control showed (0: the frame it showed in); feeds inputs for the next frame.
using Hands = std::function<void(World&, int frame)>;

struct SceneResult {
  EndState state;
  int frames = -1;  // frames from the one the Skip showed in to the one it hid in (-1: never)
};

// Plays the scene with `hands` until the Skip control hides, at most 60 s, and `after` frames
// more, and looks at what it left. `enter` starts the scene; `before` feeds inputs before each
// frame until the scene shows (so also before the frame it begins in).
SceneResult PlayScene(World& world, const std::function<void()>& enter,
                      const std::function<void()>& before, const Hands& hands, int after) {
  SceneResult r;
  if (enter) enter();
  for (int frame = 0; !SkipShows(); ++frame) {
    if (frame > 120) {
      ADD_FAILURE() << "the Skip control never showed";
      return r;
    }
    if (before) before();
    world.Frames(1);
  }
  for (int frame = 0; SkipShows() || Game().Paused(); ++frame) {
    if (frame > 60 * 60) {
      ADD_FAILURE() << "the scene never ended";
      return r;
    }
    if (hands) hands(world, frame);
    world.Frames(1);
    r.frames = frame + 1;
  }
  for (int frame = r.frames; frame < r.frames + after; ++frame) {
    if (hands) hands(world, frame);
    world.Frames(1);
  }
  r.state = Look(world.engine());
  return r;
}

SceneResult Play(Which which, int mode, int level, const Hands& hands,
                 const std::function<void()>& before = {}, int after = 0) {
  if (which == Which::Opening) {
    World world;
    scenarios::LoadLevel(world, mode, level);
    return PlayScene(world, {}, before, hands, after);
  }
  AtTheWheel at(mode, level);
  at.world.RunFor(8);  // every boarding passenger's hand-back is done
  engine::Object& volume = at.Volume("MidCutScene");
  const auto enter = [&] {
    at.PutInto(volume);
    // The bus came here in a jump: the driving camera goes behind it at once, as it stands
    // behind a bus that drove in.
    engine::CameraRig& rig = *Bus_Load::Instance->Cam;
    rig.SetEnabled(false);
    rig.SetEnabled(true);
  };
  return PlayScene(at.world, enter, before, hands, after);
}

// A key tapped in the given frame of the scene: down for that frame, up the next.
Hands TapAt(Key key, int at) {
  return [key, at](World&, int frame) {
    if (frame == at) Input::FeedKey(key, true);
    if (frame == at + 1) Input::FeedKey(key, false);
  };
}

struct LevelCase {
  int mode, level;
  bool midRoute;  // the route has a mid-route cut scene
};
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " level " << c.level;
}

std::vector<LevelCase> EveryLevel() {
  std::vector<LevelCase> out;
  for (int mode = 1; mode <= 3; ++mode)
    for (int level = 1; level <= 5; ++level)
      out.push_back({mode, level, mode != 3 || level == 1 || level == 2 || level == 4});
  return out;
}

class SkipEveryCutScene : public testing::TestWithParam<LevelCase> {};

// Skipped in its first frame (the opening by Return, the mid-route scene by Space), each cut
// scene of the level leaves what it leaves when it is waited out, in the frame of the skip.
TEST_P(SkipEveryCutScene, LeavesTheStateOfWaitingItOut) {
  const LevelCase& c = GetParam();
  struct Scene {
    const char* what;
    Which which;
    Key key;
  };
  for (const Scene& scene : {Scene{"opening", Which::Opening, Key::Return},
                             Scene{"mid-route", Which::MidRoute, Key::Space}}) {
    if (scene.which == Which::MidRoute && !c.midRoute) continue;
    SCOPED_TRACE(scene.what);
    const SceneResult waited = Play(scene.which, c.mode, c.level, {});
    const SceneResult skipped = Play(scene.which, c.mode, c.level, TapAt(scene.key, 0));
    EXPECT_EQ(skipped.frames, 1) << "the skip did not end the scene at once";
    EXPECT_GT(waited.frames, skipped.frames);
    EXPECT_TRUE(waited.state == skipped.state) << Diff(waited.state, skipped.state);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, SkipEveryCutScene, testing::ValuesIn(EveryLevel()),
                         [](const testing::TestParamInfo<LevelCase>& i) {
                           return "Mode" + std::to_string(i.param.mode) + "Level" +
                                  std::to_string(i.param.level);
                         });

// The moments a person presses at, on the mid-route scene of mode 2 level 2 (a message over
// 15 s) and the opening of mode 2 level 1: whatever the timing, the scene ends in the state of
// waiting it out, and only a press the player made while the scene showed skips it.
TEST(SkipCutScene, AtAnyMomentAPersonPresses) {
  struct Case {
    const char* what;
    Which which;
    Hands hands;
    std::function<void()> before;
    bool skips;     // ends well before its time
    int after = 0;  // frames played on after the scene ended, before the look
  };
  const Case cases[] = {
      {"in the first frame it shows", Which::MidRoute, TapAt(Key::Space, 0), {}, true},
      // Space tapped before every frame up to the scene: one tap goes down in the frame the bus
      // enters the volume.
      {"in the frame of the trigger",
       Which::MidRoute,
       {},
       [] {
         Input::FeedKey(Key::Space, true);
         Input::FeedKey(Key::Space, false);
       },
       false},
      {"held from before the scene", Which::MidRoute,
       [](World&, int frame) {
         if (frame == 300) Input::FeedKey(Key::Return, false);  // let go during the scene
       },
       [] { Input::FeedKey(Key::Return, true); }, false},
      {"a double tap",
       Which::MidRoute,
       [](World&, int frame) {
         if (frame < 4) Input::FeedKey(Key::Space, frame % 2 == 0);
       },
       {},
       true,
       4},
      {"the gamepad's A",
       Which::Opening,
       [](World&, int frame) {
         engine::GamepadState pad;
         pad.connected = true;
         pad.buttons[static_cast<int>(engine::GamepadButton::South)] = frame == 3;
         Input::FeedGamepad(pad);
       },
       {},
       true},
      {"a tap on the Skip button over the black screen",
       Which::MidRoute,
       [](World&, int frame) {
         if (frame != 10) return;
         FeedHands hands;
         EXPECT_TRUE(FeedHands::Topmost(*CutSceneSkip::Instance->button));
         EXPECT_TRUE(hands.Tap(*CutSceneSkip::Instance->button));
       },
       {},
       true},
      {"a double tap of Space on the opening",
       Which::Opening,
       [](World&, int frame) {
         if (frame < 4) Input::FeedKey(Key::Space, frame % 2 == 0);
       },
       {},
       true,
       4},
      {"keypad Enter", Which::Opening, TapAt(Key::KeypadEnter, 30), {}, true},
      // The objective panel's OK is Return's too: the Return that skipped, let go once the
      // panel shows, does not close it.
      {"Return let go on the objective panel", Which::Opening, TapAt(Key::Return, 0), {}, true, 3},
  };
  const SceneResult waitedMid = Play(Which::MidRoute, 2, 2, {});
  const SceneResult waitedOpening = Play(Which::Opening, 2, 1, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int level = c.which == Which::MidRoute ? 2 : 1;
    const SceneResult waited = c.after == 0
                                   ? (c.which == Which::MidRoute ? waitedMid : waitedOpening)
                                   : Play(c.which, 2, level, {}, {}, c.after);
    const SceneResult r = Play(c.which, 2, level, c.hands, c.before, c.after);
    Input::Reset();
    if (c.skips)
      EXPECT_LT(r.frames, 60) << "not skipped";
    else
      EXPECT_EQ(r.frames, waited.frames) << "skipped by a press from before the scene";
    EXPECT_TRUE(r.state == waited.state) << Diff(waited.state, r.state);
  }

  // A press read in the frame the scene ends by itself ends it once, as waiting does.
  SCOPED_TRACE("in its last frame");
  const SceneResult last = Play(Which::MidRoute, 2, 2, TapAt(Key::Space, waitedMid.frames - 1));
  EXPECT_EQ(last.frames, waitedMid.frames);
  EXPECT_TRUE(last.state == waitedMid.state) << Diff(waitedMid.state, last.state);
}

// A pause during a cut scene (the pause button pressed in the frame the bus entered the volume,
// before the scene hid it): no key and no click skips while the pause panel is up, and the Skip
// control hides behind it; after resume it shows again and skips.
TEST(SkipCutScene, NothingSkipsWhilePaused) {
  AtTheWheel at(2, 2);
  at.PutInto(at.Volume("MidCutScene"));
  ASSERT_TRUE(at.world.RunUntil(SkipShows, 1));
  Game().Pause();  // the pause button's click of that frame
  ASSERT_TRUE(at.world.RunUntil([] { return Game().Paused(); }, 1));
  at.world.Frames(1);
  EXPECT_FALSE(SkipShows());
  // Return and the gamepad's A press the pause panel's focused control; Space has no meaning there.
  Tap(at.world, Key::Space);
  CutSceneSkip::Instance->Skip();  // what the hidden button calls
  at.world.Frames(1);
  EXPECT_TRUE(Game().Paused());
  EXPECT_FALSE(Game().ControlBtns->activeSelf()) << "skipped while paused";

  // Return resumes through the focused Resume button; that same press skips nothing.
  at.world.RunRealtime(engine::FocusScope::kConfirmGuard);
  Tap(at.world, Key::Return);
  at.world.Frames(1);
  EXPECT_FALSE(Game().Paused());
  EXPECT_TRUE(SkipShows()) << "one Return resumed and skipped";
  Input::FeedKey(Key::Space, true);
  at.world.Frames(1);
  Input::FeedKey(Key::Space, false);
  EXPECT_FALSE(SkipShows());
  EXPECT_TRUE(Game().ControlBtns->activeSelf());
  EXPECT_FALSE(Game().BlackImage->activeSelf());
}

// Restart from the pause panel while a scene plays: the level is left with the scene's sequence
// unfinished, and the reloaded level's opening plays and skips as any other.
TEST(SkipCutScene, LeavingDuringASceneLeavesTheNextLevelSkippable) {
  AtTheWheel at(2, 2);
  at.PutInto(at.Volume("MidCutScene"));
  ASSERT_TRUE(at.world.RunUntil(SkipShows, 1));
  Game().Pause();  // the pause button's click of the entry frame
  ASSERT_TRUE(at.world.RunUntil([] { return Game().Paused(); }, 1));
  engine::Button* restart = FindButton(*Game().pausePanel, "Restart");
  ASSERT_NE(restart, nullptr);
  restart->Click();
  const engine::Ref<GameManagr_ForBus> before(GameManagr_ForBus::Instance.get());
  ASSERT_TRUE(at.world.RunUntil([&] { return !before; }, 20));
  ASSERT_TRUE(at.world.RunUntil(SkipShows, 5));
  Tap(at.world, Key::Space);
  EXPECT_FALSE(SkipShows());
  EXPECT_TRUE(Game().ObjectivePanel->activeSelf());
  EXPECT_EQ(at.world.log().Count("error:"), 0);
}

// With Space bound to the throttle, the Space that skips the scene does not reach the bus: held
// on after the skip, it drives nothing until it is pressed again.
TEST(SkipCutScene, TheSpaceThatSkipsDoesNotReachTheBus) {
  engine::KeyBindings bindings = engine::KeyBindings::Defaults();
  bindings.Bind("throttle", Key::Space);
  AtTheWheel at(2, 4);
  engine::KeyBindings::SetCurrent(bindings);
  at.PutInto(at.Volume("MidCutScene"));
  ASSERT_TRUE(at.world.RunUntil(SkipShows, 1));
  Input::FeedKey(Key::Space, true);
  at.world.Frames(1);
  EXPECT_FALSE(SkipShows());
  ASSERT_TRUE(Game().ControlBtns->activeSelf());
  const auto& car = Bus().RequireComponent<engine::CarController>();
  for (int frame = 0; frame < 30; ++frame) {
    at.world.Frames(1);
    EXPECT_EQ(car.throttle, 0.0f) << "frame " << frame;
  }
  EXPECT_FALSE(at.ControlButton("GasDown").isPressed());
  Input::FeedKey(Key::Space, false);
  at.world.Frames(1);
  Tap(at.world, Key::Space);
  Input::FeedKey(Key::Space, true);
  at.world.Frames(2);
  EXPECT_GT(car.throttle, 0.0f) << "a later Space press no longer drives";
  Input::FeedKey(Key::Space, false);
  engine::KeyBindings::SetCurrent(engine::KeyBindings::Defaults());
}

// A voice line that plays when the scene is skipped is the route's, not the scene's: it plays on
// to its end, while the scene ends at once (with the music it silenced back).
TEST(SkipCutScene, AVoiceLinePlaysOnThroughTheSkip) {
  AtTheWheel at(1, 1);
  at.PutInto(at.Volume("MidCutScene"));
  ASSERT_TRUE(at.world.RunUntil(SkipShows, 1));
  engine::AudioSource& voice = *Bus_ContollerScript::Instance->PilotMsgVoice;
  voice.Play();
  at.world.Frames(5);
  Tap(at.world, Key::Return);
  EXPECT_TRUE(Game().ControlBtns->activeSelf());
  EXPECT_TRUE(voice.isPlaying());
  EXPECT_EQ(Game().Morv_Music->RequireComponent<engine::MusicPlayer>().volume, 0.2f)
      << "the music the scene silenced is back";
  EXPECT_TRUE(at.world.RunUntil([&] { return !voice.isPlaying(); }, 30));
}

}  // namespace
