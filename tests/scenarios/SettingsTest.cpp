// The player's settings on the real content: what the menu's settings panel sets is kept in the
// save, reaches the levels (the listener and the music) and shows on both settings panels, the
// menu's and the level's pause panel; an old save without the settings reads the defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SceneSearch.h"
#include "gameplay/GameManagr_ForBus.h"
#include "platform/app/DisplayApplier.h"
#include "platform/app/DisplaySettings.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/music/MusicPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "scenarios/GameScene.h"
#include "support/DisplayRecorder.h"
#include "support/World.h"

namespace {

using testing_support::World;

// Both prefixes end in a slash, so a control's name is appended to form the full scene path.
constexpr const char* kSettings = "/Canvas/settingPanel/Dialog/";
constexpr const char* kPause = "/Canvas/PausePanel/";

// Throws on a missing path, so a renamed object ends the test with that path in the message
// instead of a null dereference. Callers look objects up afresh each time and hold no reference
// across a scene load.
engine::Object& At(World& w, const std::string& path) {
  engine::Object* o = w.engine().FindPath(path);
  if (!o) throw std::runtime_error("the scene has no " + path);
  return *o;
}

// A choice shows as the button's child "Chosen". Being active in the hierarchy needs the parents
// active too, so the panel must be open when this is asked: on a hidden panel the answer is false
// whatever was chosen.
bool Marked(World& w, const std::string& button) {
  return At(w, button + "/Chosen").activeInHierarchy();
}

float SliderAt(World& w, const std::string& path) {
  return At(w, path).RequireComponent<engine::Slider>().value();
}

// A returning player in the menu's settings panel.
void OpenMenuSettings(World& w) {
  // The name goes into the store before the scene loads, so the menu starts with it already there.
  w.store().SetString("name", "Pat");
  w.UseContent(scenarios::ContentDir());
  w.LoadScene("Menu_Manager");
  w.Frames(2);
  At(w, "/Canvas/mainMenuPanel/SettingsButton").RequireComponent<engine::Button>().Click();
  w.Frames(2);
}

// The level as the menu's loading screen starts it, run into its opening, then paused.
void PlayAndPause(World& w) {
  // The level loads into the same World the menu ran in, so what the menu wrote to the store is
  // there for the level to read.
  scenarios::LoadLevel(w, 1, 1);
  w.Frames(3);
  // Instance is read after the load, so it is this level's manager. The two frames that follow let
  // the pause panel come up before its marks and sliders are read.
  GameManagr_ForBus::Instance->Pause();
  w.Frames(2);
}

// The level's own music source. It is a different source from the one PlayerMusic reads, and both
// are expected to follow the same setting.
float LevelMusic() {
  const GameManagr_ForBus& game = *GameManagr_ForBus::Instance;
  return game.Music->volume;
}

// The music player's output, as the route's scripts leave it at the level's 0.2.
float PlayerMusic() {
  return GameManagr_ForBus::Instance->Morv_Music->RequireComponent<engine::MusicPlayer>()
      .source()
      ->volume;
}

// One row of the table below, filled by position, so reordering the fields shifts the values in
// each row. The first fields say what the player does in the menu, the rest what must then be
// seen.
struct Choice {
  const char* what;
  // Taps in the menu's settings: a button below the dialog, or a slider's value (op, value).
  std::vector<const char*> taps;
  // Null means no slider is moved and sliderValue is ignored. Otherwise it is the op by which
  // FindSlider picks the slider, not an object's name.
  const char* slider = nullptr;
  float sliderValue = 0;
  // listener is also what the menu's SoundSlider and the pause panel's SfxVolume must show; music
  // is also what the pause panel's MusicVolume must show.
  float listener, music;            // in the level that follows
  // Buttons left out of a row are not checked at all, so a row lists just the marks its choice is
  // about.
  std::vector<const char*> marked;  // buttons of the menu's panel that show the choice
  std::vector<const char*> pauseMarked;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Choice's namespace;
// failures then name the case by its label instead of dumping bytes.
void PrintTo(const Choice& c, std::ostream* os) {
  *os << c.what;
}

class MenuChoice : public testing::TestWithParam<Choice> {};

// Makes the choice in the menu, checks the menu's marks, then starts a level in the same World and
// checks the volumes heard and the pause panel. Each case builds its own World.
TEST_P(MenuChoice, ShowsInBothPanelsAndReachesTheLevel) {
  const Choice& c = GetParam();
  World w;
  OpenMenuSettings(w);
  // Taps run in the order listed, so in "sound off, then on" the last one decides and the listener
  // ends at 1.
  for (const char* tap : c.taps)
    At(w, std::string(kSettings) + tap).RequireComponent<engine::Button>().Click();
  if (c.slider) FindSlider(At(w, "/Canvas/settingPanel"), c.slider)->SetValue(c.sliderValue);
  w.Frames(1);
  for (const char* b : c.marked) EXPECT_TRUE(Marked(w, std::string(kSettings) + b)) << b;
  // Holds for button taps as well: after SoundOffButton the slider itself must stand at 0.
  EXPECT_NEAR(SliderAt(w, std::string(kSettings) + "SoundSlider"), c.listener, 1e-3);

  PlayAndPause(w);
  // The frame is advanced in the loop's increment, so the first check sees the level just as
  // pausing left it. The later two catch a script that overwrites a volume on a following frame.
  for (int frame = 0; frame < 3; ++frame, w.Frames(1)) {
    EXPECT_NEAR(engine::AudioListener::volume, c.listener, 1e-3) << "frame " << frame;
    EXPECT_NEAR(LevelMusic(), c.music, 1e-3);
    EXPECT_NEAR(PlayerMusic(), c.music, 1e-3);
  }
  for (const char* b : c.pauseMarked) EXPECT_TRUE(Marked(w, std::string(kPause) + b)) << b;
  EXPECT_NEAR(SliderAt(w, std::string(kPause) + "SfxVolume"), c.listener, 1e-3);
  EXPECT_NEAR(SliderAt(w, std::string(kPause) + "MusicVolume"), c.music, 1e-3);
}

// An untouched save plays level music at 0.2, but tapping MusicOnButton sets 0.1, so the two rows
// differ though both mark that button. Sound and music are independent: turning sound off leaves
// music at 0.2. A sound slider at 0 counts as off and marks the off buttons, while 0.4 still marks
// on. WheelButton is expected for the arrows default and for steering alike, since a level starts
// with the wheel.
INSTANTIATE_TEST_SUITE_P(Settings, MenuChoice,
                         testing::Values(Choice{"an old save: the defaults",
                                                {},
                                                nullptr,
                                                0,
                                                1.0f,
                                                0.2f,
                                                {"ArrowsButton", "SoundOnButton", "MusicOnButton",
                                                 "SubtitlesOnButton", "WindowButton",
                                                 "VsyncOnButton", "Scale0Button"},
                                                {"WheelButton", "SfxVolumeOn", "MusicVolumeOn"}},
                                         Choice{"sound off",
                                                {"SoundOffButton"},
                                                nullptr,
                                                0,
                                                0.0f,
                                                0.2f,
                                                {"SoundOffButton"},
                                                {"SfxVolumeOff", "MusicVolumeOn"}},
                                         Choice{"sound off, then on",
                                                {"SoundOffButton", "SoundOnButton"},
                                                nullptr,
                                                0,
                                                1.0f,
                                                0.2f,
                                                {"SoundOnButton"},
                                                {"SfxVolumeOn"}},
                                         Choice{"music off",
                                                {"MusicOffButton"},
                                                nullptr,
                                                0,
                                                1.0f,
                                                0.0f,
                                                {"MusicOffButton"},
                                                {"MusicVolumeOff"}},
                                         Choice{"music on: the menu's level",
                                                {"MusicOnButton"},
                                                nullptr,
                                                0,
                                                1.0f,
                                                0.1f,
                                                {"MusicOnButton"},
                                                {"MusicVolumeOn"}},
                                         Choice{"the sound slider",
                                                {},
                                                "updateAudioListner",
                                                0.4f,
                                                0.4f,
                                                0.2f,
                                                {"SoundOnButton"},
                                                {"SfxVolumeOn"}},
                                         Choice{"the sound slider down to 0",
                                                {},
                                                "updateAudioListner",
                                                0.0f,
                                                0.0f,
                                                0.2f,
                                                {"SoundOffButton"},
                                                {"SfxVolumeOff"}},
                                         Choice{"the music slider",
                                                {},
                                                "updatevolume",
                                                0.5f,
                                                1.0f,
                                                0.5f,
                                                {"MusicOnButton"},
                                                {"MusicVolumeOn"}},
                                         Choice{"steering and no subtitles",
                                                {"SteeringButton", "SubtitlesOffButton"},
                                                nullptr,
                                                0,
                                                1.0f,
                                                0.2f,
                                                {"SteeringButton", "SubtitlesOffButton"},
                                                {"WheelButton"}}));

// The pause panel's own switches store what they set: the next level, and the menu, read it.
TEST(PausePanel, SwitchesAreKeptForTheNextLevelAndTheMenu) {
  World w;
  PlayAndPause(w);
  At(w, std::string(kPause) + "SfxVolumeOff").RequireComponent<engine::Button>().Click();
  At(w, std::string(kPause) + "ArrowsButton").RequireComponent<engine::Button>().Click();
  w.Frames(1);
  EXPECT_EQ(engine::AudioListener::volume, 0.0f);
  EXPECT_TRUE(Marked(w, std::string(kPause) + "SfxVolumeOff"));
  EXPECT_TRUE(Marked(w, std::string(kPause) + "ArrowsButton"));
  // The level opened with the wheel marked, so this shows that choosing arrows also takes the old
  // mark away.
  EXPECT_FALSE(Marked(w, std::string(kPause) + "WheelButton"));

  PlayAndPause(w);  // the next level: silent, and back to the wheel as every level starts
  EXPECT_EQ(engine::AudioListener::volume, 0.0f);
  EXPECT_TRUE(Marked(w, std::string(kPause) + "WheelButton"));

  OpenMenuSettings(w);
  EXPECT_TRUE(Marked(w, std::string(kSettings) + "SoundOffButton"));
  EXPECT_EQ(engine::AudioListener::volume, 0.0f);
}

// The graphics switches are kept and handed to the display settings; headless, nothing more.
TEST(GraphicsSettings, AreKeptAndReachTheDisplaySettings) {
  World w;
  // Set before the menu loads, while the save holds no scale of its own, so the run's 0.5 is the
  // one in effect until the player picks.
  engine::DisplaySettings::renderScaleForRun = 0.5f;  // as --render-scale 0.5 sets it
  OpenMenuSettings(w);
  EXPECT_EQ(engine::DisplaySettings::EffectiveRenderScale(), 0.5f) << "the command line wins";
  for (const char* tap : {"FullscreenButton", "VsyncOffButton", "Scale75Button"})
    At(w, std::string(kSettings) + tap).RequireComponent<engine::Button>().Click();
  w.Frames(1);
  EXPECT_TRUE(engine::DisplaySettings::fullscreen);
  EXPECT_FALSE(engine::DisplaySettings::vsync);
  EXPECT_EQ(engine::DisplaySettings::EffectiveRenderScale(), 0.75f) << "the player's pick wins";
  for (const char* b : {"FullscreenButton", "VsyncOffButton", "Scale75Button"})
    EXPECT_TRUE(Marked(w, std::string(kSettings) + b)) << b;
  EXPECT_FALSE(Marked(w, std::string(kSettings) + "Scale0Button"));
  // The save keeps switches as 0 or 1 and the scale as a whole percentage: 75 here is the 0.75 in
  // effect above.
  EXPECT_EQ(w.store().GetInt("fullscreen"), 1);
  EXPECT_EQ(w.store().GetInt("vsync"), 0);
  EXPECT_EQ(w.store().GetInt("renderScale"), 75);

  // The window's switch travels the other way from a tap: Apply carries it into the settings and
  // the store, and the frame after that lets the open panel move its mark to WindowButton.
  testing_support::DisplayRecorder window(true);  // the window's F11, as its loop sees it
  engine::DisplayApplier applier(window, 0.75f);
  window.SwitchByItsKeys();
  applier.Apply(&w.store());
  w.Frames(1);
  EXPECT_TRUE(Marked(w, std::string(kSettings) + "WindowButton"));
  EXPECT_EQ(w.store().GetInt("fullscreen"), 0);

  w.store().SetInt("fullscreen", 1);  // a new run reads them back from the save
  // These settings are static and outlive a scene load, so each is first set to differ from its
  // saved value (1, 0 and 75). Matching values afterwards can then come only from the store.
  engine::DisplaySettings::fullscreen = false;
  engine::DisplaySettings::vsync = true;
  engine::DisplaySettings::renderScale = 0;
  scenarios::LoadLevel(w, 2, 1);
  w.Frames(1);
  EXPECT_TRUE(engine::DisplaySettings::fullscreen);
  EXPECT_FALSE(engine::DisplaySettings::vsync);
  // Reads the player's own scale rather than the effective one, so the run's 0.5 plays no part: 75
  // in the save becomes 0.75.
  EXPECT_EQ(engine::DisplaySettings::renderScale, 0.75f);
}

// F11 while driving, with no settings panel in sight, is kept at once: the save has it, and
// the menu's settings panel shows it when the player opens it later.
TEST(GraphicsSettings, TheWindowsOwnFullscreenSwitchIsSavedWhenMade) {
  World w;
  scenarios::LoadLevel(w, 2, 1);
  testing_support::DisplayRecorder window;
  engine::DisplayApplier applier(window, 0);
  // Apply follows every frame and is given the store, so a switch made by the window is saved in
  // the same round that notices it.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      w.Frames(1);
      applier.Apply(&w.store());
    }
  };
  frames(30);
  // Made between rounds, so the single round that follows must be enough to save it.
  window.SwitchByItsKeys();
  frames(1);
  EXPECT_EQ(w.store().GetInt("fullscreen"), 1);
  // The level is left without opening its pause panel, and Apply is not called again, so the mark
  // comes from what was already kept.
  OpenMenuSettings(w);
  EXPECT_TRUE(Marked(w, std::string(kSettings) + "FullscreenButton"));
  EXPECT_FALSE(Marked(w, std::string(kSettings) + "WindowButton"));
  EXPECT_TRUE(engine::DisplaySettings::fullscreen);
}

}  // namespace
