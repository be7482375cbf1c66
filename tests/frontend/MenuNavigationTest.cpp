// The menu's panel graph: what each button's action shows, hides, moves, fades and asks of the
// advertising facade, in the order the player's view changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/vehicle/MobileControls.h"

namespace menu_test {
namespace {

using testing::ElementsAreArray;
using Events = std::vector<std::string>;

// Runs menu operations against a fresh MenuWorld and compares the Journal, one ordered list of
// panel, camera, tap and ad events, with the expected sequence. Rows feeds PanelGraph: Arrange
// sets the starting panels, one call runs, and a further second of game time brings out what the
// fade delays. Take empties the journal, so a check sees just the events since the previous take.
// The later tests cover what a row can't express, such as overlapping fades, start-up, coins and
// sound levels.
const glm::vec3 kShowroomCamera{-3.11f, -0.02f, -0.1f};

// One case of the table. A field left out keeps its default: no argument, no panels set up, no
// fade, camera not compared, and an empty journal expected both at the call and in the second
// after it. The rows use designated initializers, which must follow the order of declaration, so
// moving a field here breaks the rows that set it.
struct Row {
  const char* name;
  const char* op;
  std::optional<std::string> arg;  // none: the operation takes no argument
  Events before;                   // panels set up first: "show X" / "hide X"
  Events now;                      // the journal of the call itself
  const char* fade = "";           // the black screen's animation state started, "" for none
  // Position expected right after the call. When unset the position isn't compared, but an
  // unexpected "camera" entry in the journal still fails the case.
  std::optional<glm::vec3> camera;
  Events afterFade;  // the journal of the next second (the fade's end)
  // Runs last, after the fade's second, so it sees the state at the end of the case and not the
  // one right after the call.
  std::function<void(MenuWorld&)> check;
  // Where the camera stands before the call. BackFromTruck needs it: the action ends at the
  // origin, and starting from the showroom makes that a real move.
  std::optional<glm::vec3> cameraBefore;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in Row's
// namespace. Without it a failure would print the struct as raw bytes.
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

// Switches the panels directly, without a menu operation, and then empties the journal. Neither
// this setup nor the opening of the menu can therefore be mistaken for events of the call under
// test.
void Arrange(MenuWorld& w, const Events& before) {
  for (const std::string& step : before) {
    const bool show = step.rfind("show ", 0) == 0;
    // "show " and "hide " are both five characters long, so one substr(5) serves both: "hide
    // mainMenuPanel" gives show = false and the path "/Canvas/mainMenuPanel". A step with another
    // prefix would be treated as a hide.
    w.At("/Canvas/" + step.substr(5)).SetActive(show);
  }
  Journal::Get().Take();
}

// The direction doesn't simply mean going deeper or coming back: Exit opens its panel with the
// reverse fade, and ExitNo returns with the forward one.
const char* const kForward = "Menu_BlackScreen";
const char* const kReverse = "Menu_BlackScreen_Reverse";
const Events kModeSelectionShown{"hide mainMenuPanel", "show ModeSelectionPanel"};
// The full journal of the second after a fade that merely ends. Setting and Exit spell out their
// own list, because their fades also show banner 2 at the end.
const Events kOverlayOff{"hide BlackScreenPanel"};

// Builds a check that the log holds "OpenURL: " followed by the value of the given menu field. The
// member pointer is captured by value and read on the menu of the running test, so the table
// repeats no address and follows a change in the scene.
std::function<void(MenuWorld&)> Opened(std::string Menu_Manager::*url) {
  return [url](MenuWorld& w) { EXPECT_TRUE(w.log().Contains("OpenURL: " + w.menu().*url)); };
}

// clang-format off
std::vector<Row> Rows() {
  // A panel is journaled when its state really changes, so `before` has to put it in the opposite
  // state for its show or hide to appear. BackFromLevel turns on all three level panels for this
  // reason, as it expects three hides. ModePlayWithoutMode chooses no mode, so its journal has no
  // LevelPanel entry.
  return {
    {.name = "Play", .op = "MainMenuSelection", .arg = "play",
     .now = {"tap", "hide mainMenuPanel", "show CarSelecitonPanel", "camera",
             "show BlackScreenPanel", "tap" /* the showroom's own */},
     .fade = kForward, .camera = kShowroomCamera, .afterFade = kOverlayOff},
    {.name = "Setting", .op = "MainMenuSelection", .arg = "setting",
     .now = {"tap", "hide mainMenuPanel", "show settingPanel", "show BlackScreenPanel"},
     .fade = kForward, .afterFade = {"hide BlackScreenPanel", "ad ShowBannerAd_Main(2)"}},
    {.name = "BackFromSetting", .op = "MainMenuSelection", .arg = "backfromsetting",
     .before = {"hide mainMenuPanel", "show settingPanel"},
     .now = {"tap", "show mainMenuPanel", "hide settingPanel", "show BlackScreenPanel",
             "ad HideBannerAd_Main(2)"},
     .fade = kReverse, .afterFade = kOverlayOff},
    {.name = "BackFromModeSelection", .op = "MainMenuSelection", .arg = "backfrommodeselection",
     .before = kModeSelectionShown,
     .now = {"tap", "show CarSelecitonPanel", "hide ModeSelectionPanel", "show BlackScreenPanel"},
     .fade = kReverse, .afterFade = kOverlayOff},
    {.name = "BackFromLevel", .op = "MainMenuSelection", .arg = "backfromlevel",
     .before = {"hide mainMenuPanel", "show levelSelectionPanel", "show LevelPanel1",
                "show LevelPanel2", "show LevelPanel3"},
     .now = {"tap", "show BlackScreenPanel", "show ModeSelectionPanel", "hide LevelPanel1",
             "hide LevelPanel2", "hide LevelPanel3", "hide levelSelectionPanel"},
     .fade = kReverse, .afterFade = kOverlayOff},
    {.name = "Exit", .op = "MainMenuSelection", .arg = "exit",
     .now = {"show BlackScreenPanel", "tap", "hide mainMenuPanel", "show exitPanel"},
     .fade = kReverse, .afterFade = {"hide BlackScreenPanel", "ad ShowBannerAd_Main(2)"}},
    {.name = "RateUs", .op = "MainMenuSelection", .arg = "rateus", .now = {"tap"},
     .check = Opened(&Menu_Manager::RateUsUrl)},
    {.name = "MoreGames", .op = "MainMenuSelection", .arg = "more", .now = {"tap"},
     .check = Opened(&Menu_Manager::MoreGamesUrl)},
    {.name = "Policy", .op = "MainMenuSelection", .arg = "policy", .now = {"tap"},
     .check = Opened(&Menu_Manager::PrivacyPolicyUrl)},
    {.name = "Steering", .op = "MainMenuSelection", .arg = "Steering", .now = {"tap"}},
    {.name = "Arrows", .op = "MainMenuSelection", .arg = "Arrows", .now = {"tap"}},
    {.name = "Outdoor", .op = "Modeselection", .arg = "Outdoor", .now = {"tap", "show Play_Button"},
     .check = [](MenuWorld&) { EXPECT_EQ(Menu_Manager::mode, 1); }},
    {.name = "Indoor", .op = "Modeselection", .arg = "Indoor", .now = {"tap", "show Play_Button"},
     .check = [](MenuWorld&) { EXPECT_EQ(Menu_Manager::mode, 2); }},
    {.name = "Extradoor", .op = "Modeselection", .arg = "Extradoor",
     .now = {"tap", "show Play_Button"},
     .check = [](MenuWorld&) { EXPECT_EQ(Menu_Manager::mode, 3); }},
    {.name = "ModePlayWithoutMode", .op = "Mode_PlayButton", .before = kModeSelectionShown,
     .now = {"show levelSelectionPanel", "hide ModeSelectionPanel",
             "ad ShowInterstitialAd_Loading_Main()"}},
    {.name = "Level1", .op = "LevelsSelection", .arg = "Level1", .now = {"tap", "show Lvl_Play"},
     .check = [](MenuWorld&) { EXPECT_EQ(Menu_Manager::levelNo, 1); }},
    {.name = "Level6", .op = "LevelsSelection", .arg = "Level6", .now = {"tap", "show Lvl_Play"},
     .check = [](MenuWorld&) { EXPECT_EQ(Menu_Manager::levelNo, 6); }},
    {.name = "LevelPlay", .op = "Level_PlayButton",
     .before = {"hide mainMenuPanel", "show levelSelectionPanel"},
     .now = {"show loadingPanel", "hide levelSelectionPanel"}},
    {.name = "ExitYes", .op = "ExitSelection", .arg = "yes", .now = {"tap"},
     .check = [](MenuWorld&) { EXPECT_TRUE(engine::Application::quitRequested()); }},
    {.name = "ExitNo", .op = "ExitSelection", .arg = "no",
     .before = {"hide mainMenuPanel", "show exitPanel"},
     .now = {"tap", "show BlackScreenPanel", "hide exitPanel", "show mainMenuPanel",
             "ad HideBannerAd_Main(2)"},
     .fade = kForward, .afterFade = kOverlayOff},
    {.name = "Select", .op = "truckSelection", .arg = "select",
     .before = {"hide mainMenuPanel", "show CarSelecitonPanel"},
     .now = {"tap", "show BlackScreenPanel", "hide CarSelecitonPanel", "show ModeSelectionPanel"},
     .fade = kForward, .afterFade = kOverlayOff,
     .check = [](MenuWorld& w) {
       // GetInt also gives 0 for a key that was never stored, so HasKey is what proves that the
       // action wrote the value.
       EXPECT_TRUE(w.store().HasKey("SelectedTruck"));
       EXPECT_EQ(w.store().GetInt("SelectedTruck"), 0);
     }},
    {.name = "BackFromTruck", .op = "truckSelection", .arg = "backfromtruck",
     .before = {"hide mainMenuPanel", "show CarSelecitonPanel"},
     .now = {"tap", "show BlackScreenPanel", "hide CarSelecitonPanel", "show mainMenuPanel",
             "camera"},
     .fade = kReverse, .camera = glm::vec3(0.0f), .afterFade = kOverlayOff,
     .cameraBefore = kShowroomCamera},
    {.name = "TruckGame", .op = "Truck_GameAd", .check = Opened(&Menu_Manager::TruckGameUrl)},
    {.name = "ConstructionGame", .op = "Construction_GameAd",
     .check = Opened(&Menu_Manager::ConstructionGameUrl)},
  };
}
// clang-format on

class PanelGraph : public testing::TestWithParam<Row> {};

// The order of steps matters. The camera is placed before Arrange, whose Take then drops any event
// of that move. The call's journal is taken before time runs, so what the fade delays to its end
// can't mix with what the call does at once.
TEST_P(PanelGraph, ActionChangesTheViewInItsOrder) {
  const Row& row = GetParam();
  MenuWorld w;
  w.OpenAsReturningPlayer();
  if (row.cameraBefore) w.At("/CamRig/Cam").transform().localPosition = *row.cameraBefore;
  Arrange(w, row.before);

  if (row.arg) {
    w.Call(row.op, *row.arg);
  } else {
    w.Call(row.op);
  }
  EXPECT_THAT(Journal::Get().Take(), ElementsAreArray(row.now));
  EXPECT_EQ(w.FadeState(), row.fade);
  if (row.camera) {
    EXPECT_EQ(w.Camera(), *row.camera);
  }

  w.RunFor(1.0);
  // One more frame after the full second, so that work falling due exactly at its end has run
  // before the journal is read.
  w.Frames(1);
  EXPECT_THAT(Journal::Get().Take(), ElementsAreArray(row.afterFade));
  if (row.check) row.check(w);
  // An operation that fails inside the menu is logged as an error and doesn't stop the test by
  // itself, so the log has to be searched.
  EXPECT_FALSE(w.log().Contains("error")) << testing::PrintToString(w.log().Lines());
}

// The row's name becomes the end of the test's name, so it must be unique in the table and made of
// characters GoogleTest accepts, such as letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Rows, PanelGraph, testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

// The control choice reaches the driving package at once and is stored in the same call.
TEST(MenuControls, SteeringAndArrowsSwitchTheSchemeAtOnce) {
  using Mode = engine::MobileControls::Mode;
  // `from` is the opposite scheme of `to`, so an action that did nothing would be noticed.
  struct Case {
    const char* action;
    Mode from, to;
    int control;
  };
  for (const Case& c : {Case{"Steering", Mode::Buttons, Mode::SteeringWheel, 1},
                        Case{"Arrows", Mode::SteeringWheel, Mode::Buttons, 0}}) {
    MenuWorld w;
    // Starts with the opposite stored value, 0 for Steering and 1 for Arrows. Otherwise the later
    // check could pass without a write.
    w.store().SetInt("control", 1 - c.control);
    w.OpenAsReturningPlayer();
    // Set after the menu has opened, so that whatever the opening does to the scheme can't decide
    // the result.
    engine::MobileControls::mode = c.from;
    w.Call("MainMenuSelection", std::string(c.action));
    EXPECT_EQ(engine::MobileControls::mode, c.to) << c.action;
    EXPECT_EQ(w.store().GetInt("control"), c.control) << c.action;
    EXPECT_EQ(w.log().Count(c.action), 1) << c.action;
  }
}

// Mode_PlayButton shows the level panel of the chosen mode and no other.
TEST(PanelGraphModePlay, ShowsTheLevelPanelOfTheChosenMode) {
  for (int mode = 1; mode <= 3; ++mode) {
    MenuWorld w;
    w.OpenAsReturningPlayer();
    Arrange(w, kModeSelectionShown);
    // Written straight into the static: going through Modeselection would add its tap and the
    // Play_Button panel to the journal. A fresh world for each mode also keeps the level panel of
    // the previous round from staying on.
    Menu_Manager::mode = mode;
    w.Call("Mode_PlayButton");
    EXPECT_THAT(Journal::Get().Take(),
                ElementsAreArray(Events{"show levelSelectionPanel", "hide ModeSelectionPanel",
                                        "show LevelPanel" + std::to_string(mode),
                                        "ad ShowInterstitialAd_Loading_Main()"}))
        << "mode " << mode;
  }
}

// An action string is compared exactly: other spellings do nothing at all, not even a tap.
TEST(PanelGraphActions, UnknownOrDifferentlyCasedActionsDoNothing) {
  // Near misses of real actions: other letter case, a trailing space, an inner space, an empty
  // string, and Level0 and Level7, just outside the accepted Level1 to Level6.
  const std::vector<std::pair<const char*, const char*>> calls{
      {"MainMenuSelection", "Play"},     {"MainMenuSelection", "PLAY"},
      {"MainMenuSelection", "play "},    {"MainMenuSelection", ""},
      {"MainMenuSelection", "steering"}, {"MainMenuSelection", "Exit"},
      {"Modeselection", "outdoor"},      {"Modeselection", "INDOOR"},
      {"Modeselection", "Extra door"},   {"LevelsSelection", "level1"},
      {"LevelsSelection", "Level0"},     {"LevelsSelection", "Level7"},
      {"ExitSelection", "Yes"},          {"ExitSelection", "NO"},
      {"truckSelection", "Select"},      {"truckSelection", "backFromTruck"},
  };
  MenuWorld w;
  w.OpenAsReturningPlayer();
  // Starts from the middle mode. If "outdoor" or "Extra door" were matched loosely, the mode would
  // become 1 or 3 and the check below would notice.
  Menu_Manager::mode = 2;
  const auto linesBefore = w.log().Lines().size();
  for (const auto& [op, arg] : calls) {
    w.Call(op, std::string(arg));
    EXPECT_THAT(Journal::Get().Take(), testing::IsEmpty()) << op << "(\"" << arg << "\")";
  }
  // Some effects, such as the banner after a fade, come up to a second after their call, so
  // silence right after the calls isn't enough.
  w.RunFor(1.0);
  EXPECT_THAT(Journal::Get().Take(), testing::IsEmpty());
  EXPECT_EQ(Menu_Manager::mode, 2);
  // 1 is the value that the menu's first frame sets, so none of the level strings has changed it.
  EXPECT_EQ(Menu_Manager::levelNo, 1);
  EXPECT_FALSE(engine::Application::quitRequested());
  EXPECT_FALSE(w.store().HasKey("control"));
  EXPECT_FALSE(w.store().HasKey("SelectedTruck"));
  // Comparing the number of lines also catches harmless messages, such as the action name that
  // "Steering" logs when it is accepted.
  EXPECT_EQ(w.log().Lines().size(), linesBefore);
}

// The settings fade shows banner 2 at its end even when the player has gone back meanwhile.
TEST(PanelGraphFades, SettingThenBackWithinASecond) {
  // In game time, "setting" comes at 0 s and "backfromsetting" at 0.5 s, so the fades end at 1 s
  // and 1.5 s. Both use the same BlackScreenPanel: the end of the first hides it, and the second
  // then has no change left to journal.
  MenuWorld w;
  w.OpenAsReturningPlayer();
  w.Call("MainMenuSelection", std::string("setting"));
  Journal::Get().Take();
  w.RunFor(0.5);
  w.Call("MainMenuSelection", std::string("backfromsetting"));
  EXPECT_THAT(Journal::Get().Take(),
              ElementsAreArray(Events{"tap", "show mainMenuPanel", "hide settingPanel",
                                      "ad HideBannerAd_Main(2)"}))
      << "the overlay is still on from the first fade";

  w.RunFor(0.5);
  w.Frames(1);
  EXPECT_THAT(Journal::Get().Take(),
              ElementsAreArray(Events{"hide BlackScreenPanel", "ad ShowBannerAd_Main(2)"}))
      << "the first fade ends and cuts the second one's overlay short";
  EXPECT_TRUE(w.Shown("/Canvas/mainMenuPanel"));
  EXPECT_FALSE(w.Shown("/Canvas/settingPanel"));

  // Reaches 2 s, well past the second fade's end at 1.5 s.
  w.RunFor(1.0);
  EXPECT_THAT(Journal::Get().Take(), testing::IsEmpty()) << "the second fade ends quietly";
}

// Creation shows banner 0 after hiding all; the first frame resets the time scale and the
// selection but keeps the mode.
TEST(MenuStart, CreationAndFirstFrame) {
  MenuWorld w;
  // The three statics start away from what a fresh menu gives, so a reset to 1 (levelNo,
  // carNumber) and a kept value (mode) can be told apart.
  Menu_Manager::mode = 3;
  Menu_Manager::levelNo = 4;
  Menu_Manager::carNumber = 2;
  w.store().SetString("name", "Ana");
  // Starts with game time stopped, as an earlier scene could leave it. The first frame must run
  // even so, since it is what puts the scale back to 1.
  engine::Time::timeScale = 0.0f;
  w.LoadScene("Menu_Manager");
  Events ads;
  // Loading the scene can journal other events as well, so just the ad entries are kept, in their
  // order. The order is the point: hiding all banners after showing banner 0 would take it away
  // again.
  for (const std::string& e : Journal::Get().Take())
    if (e.rfind("ad ", 0) == 0) ads.push_back(e);
  EXPECT_THAT(ads, testing::ElementsAre("ad HideAllBanners_Main()", "ad ShowBannerAd_Main(0)"));
  EXPECT_EQ(w.Text("/Canvas/Shop/TotalCoins"), "  0");
  w.Frames(1);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(Menu_Manager::mode, 3);
  EXPECT_EQ(Menu_Manager::levelNo, 1);
  EXPECT_EQ(Menu_Manager::carNumber, 1);
  EXPECT_EQ(Menu_Manager::i, 0);
  EXPECT_TRUE(w.menu().Music->isPlaying());
}

// Writing coins to the store doesn't touch the text; the menu's own refresh carries the amount
// over. A second and one frame are enough for it. The two leading spaces are part of the text, and
// a store without coins shows as 0.
TEST(MenuCoins, FreshStoreThenRefreshWithinASecond) {
  MenuWorld w;
  w.OpenAsReturningPlayer();
  EXPECT_EQ(w.Text("/Canvas/Shop/TotalCoins"), "  0");
  w.store().SetInt("coins", 1500);
  w.RunFor(1.0);
  w.Frames(1);
  EXPECT_EQ(w.Text("/Canvas/Shop/TotalCoins"), "  1500");
}

// The menu's music and effects levels reach the menu music and the global listener.
TEST(MenuSound, SwitchesAndSlidersSetTheLevels) {
  // The cases run in order on one menu, so each row states both levels after all the calls so far,
  // and moving a row changes what the next ones must expect. The 0.6 set by updatevolume, for
  // example, stays through SoundOFF and SoundON, which change the listener alone.
  struct Case {
    const char* op;
    std::optional<float> arg;
    float music, listener;
  };
  const std::vector<Case> cases{
      {"MusicOFF", std::nullopt, 0.0f, 1.0f}, {"MusicON", std::nullopt, 0.1f, 1.0f},
      {"updatevolume", 0.6f, 0.6f, 1.0f},     {"SoundOFF", std::nullopt, 0.6f, 0.0f},
      {"SoundON", std::nullopt, 0.6f, 1.0f},  {"updateAudioListner", 0.25f, 0.6f, 0.25f},
  };
  MenuWorld w;
  w.OpenAsReturningPlayer();
  EXPECT_FLOAT_EQ(w.menu().Music->volume, 0.1f) << "the music starts at the menu's level";
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 1.0f);
  for (const Case& c : cases) {
    if (c.arg) {
      w.Call(c.op, *c.arg);
    } else {
      w.Call(c.op);
    }
    EXPECT_FLOAT_EQ(w.menu().Music->volume, c.music) << c.op;
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, c.listener) << c.op;
  }
  EXPECT_THAT(Journal::Get().Take(), testing::IsEmpty()) << "no tap";
}

}  // namespace
}  // namespace menu_test
