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

namespace menu_test {
namespace {

using testing::ElementsAreArray;
using Events = std::vector<std::string>;

const glm::vec3 kShowroomCamera{-3.11f, -0.02f, -0.1f};

struct Row {
  const char* name;
  const char* op;
  std::optional<std::string> arg;  // none: the operation takes no argument
  Events before;                   // panels set up first: "show X" / "hide X"
  Events now;                      // the journal of the call itself
  std::optional<glm::vec3> camera;
  Events afterFade;  // the journal of the next second (the fade's end)
  std::function<void(MenuWorld&)> check = nullptr;
  std::optional<glm::vec3> cameraBefore = std::nullopt;
};

void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

void Arrange(MenuWorld& w, const Events& before) {
  for (const std::string& step : before) {
    const bool show = step.rfind("show ", 0) == 0;
    w.At("/Canvas/" + step.substr(5)).SetActive(show);
  }
  Journal::Get().Take();
}

const Events kModeSelectionShown{"hide mainMenuPanel", "show ModeSelectionPanel"};

std::vector<Row> Rows() {
  return {
      {"Play",
       "MainMenuSelection",
       "play",
       {},
       {"tap", "hide mainMenuPanel", "show CarSelecitonPanel", "camera", "show BlackScreenPanel",
        "tap"},  // the showroom's own tap
       kShowroomCamera,
       {"hide BlackScreenPanel"}},
      {"Setting",
       "MainMenuSelection",
       "setting",
       {},
       {"tap", "hide mainMenuPanel", "show settingPanel", "show BlackScreenPanel"},
       std::nullopt,
       {"hide BlackScreenPanel", "ad ShowBannerAd_Main(2)"}},
      {"BackFromSetting",
       "MainMenuSelection",
       "backfromsetting",
       {"hide mainMenuPanel", "show settingPanel"},
       {"tap", "show mainMenuPanel", "hide settingPanel", "show BlackScreenPanel",
        "ad HideBannerAd_Main(2)"},
       std::nullopt,
       {"hide BlackScreenPanel"}},
      {"BackFromModeSelection",
       "MainMenuSelection",
       "backfrommodeselection",
       kModeSelectionShown,
       {"tap", "show CarSelecitonPanel", "hide ModeSelectionPanel", "show BlackScreenPanel"},
       std::nullopt,
       {"hide BlackScreenPanel"}},
      {"BackFromLevel",
       "MainMenuSelection",
       "backfromlevel",
       {"hide mainMenuPanel", "show levelSelectionPanel", "show LevelPanel1", "show LevelPanel2",
        "show LevelPanel3"},
       {"tap", "show BlackScreenPanel", "show ModeSelectionPanel", "hide LevelPanel1",
        "hide LevelPanel2", "hide LevelPanel3", "hide levelSelectionPanel"},
       std::nullopt,
       {"hide BlackScreenPanel"}},
      {"Exit",
       "MainMenuSelection",
       "exit",
       {},
       {"show BlackScreenPanel", "tap", "hide mainMenuPanel", "show exitPanel"},
       std::nullopt,
       {"hide BlackScreenPanel", "ad ShowBannerAd_Main(2)"}},
      {"RateUs",
       "MainMenuSelection",
       "rateus",
       {},
       {"tap"},
       std::nullopt,
       {},
       [](MenuWorld& w) { EXPECT_TRUE(w.log().Contains("OpenURL: " + w.menu().RateUsUrl)); }},
      {"MoreGames",
       "MainMenuSelection",
       "more",
       {},
       {"tap"},
       std::nullopt,
       {},
       [](MenuWorld& w) { EXPECT_TRUE(w.log().Contains("OpenURL: " + w.menu().MoreGamesUrl)); }},
      {"Policy",
       "MainMenuSelection",
       "policy",
       {},
       {"tap"},
       std::nullopt,
       {},
       [](MenuWorld& w) {
         EXPECT_TRUE(w.log().Contains("OpenURL: " + w.menu().PrivacyPolicyUrl));
       }},
      {"Steering",
       "MainMenuSelection",
       "Steering",
       {},
       {"tap"},
       std::nullopt,
       {},
       [](MenuWorld& w) {
         EXPECT_EQ(w.store().GetInt("control"), 1);
         EXPECT_TRUE(w.log().Contains("Steering"));
       }},
      {"Arrows",
       "MainMenuSelection",
       "Arrows",
       {},
       {"tap"},
       std::nullopt,
       {},
       [](MenuWorld& w) {
         EXPECT_TRUE(w.store().HasKey("control"));
         EXPECT_EQ(w.store().GetInt("control"), 0);
         EXPECT_TRUE(w.log().Contains("Arrows"));
       }},
      {"Outdoor",
       "Modeselection",
       "Outdoor",
       {},
       {"tap", "show Play_Button"},
       std::nullopt,
       {},
       [](MenuWorld&) { EXPECT_EQ(Menu_Manager::mode, 1); }},
      {"Indoor",
       "Modeselection",
       "Indoor",
       {},
       {"tap", "show Play_Button"},
       std::nullopt,
       {},
       [](MenuWorld&) { EXPECT_EQ(Menu_Manager::mode, 2); }},
      {"Extradoor",
       "Modeselection",
       "Extradoor",
       {},
       {"tap", "show Play_Button"},
       std::nullopt,
       {},
       [](MenuWorld&) { EXPECT_EQ(Menu_Manager::mode, 3); }},
      {"ModePlayWithoutMode",
       "Mode_PlayButton",
       std::nullopt,
       kModeSelectionShown,
       {"show levelSelectionPanel", "hide ModeSelectionPanel",
        "ad ShowInterstitialAd_Loading_Main()"}},
      {"Level1",
       "LevelsSelection",
       "Level1",
       {},
       {"tap", "show Lvl_Play"},
       std::nullopt,
       {},
       [](MenuWorld&) { EXPECT_EQ(Menu_Manager::levelNo, 1); }},
      {"Level6",
       "LevelsSelection",
       "Level6",
       {},
       {"tap", "show Lvl_Play"},
       std::nullopt,
       {},
       [](MenuWorld&) { EXPECT_EQ(Menu_Manager::levelNo, 6); }},
      {"LevelPlay",
       "Level_PlayButton",
       std::nullopt,
       {"hide mainMenuPanel", "show levelSelectionPanel"},
       {"show loadingPanel", "hide levelSelectionPanel"}},
      {"ExitYes",
       "ExitSelection",
       "yes",
       {},
       {"tap"},
       std::nullopt,
       {},
       [](MenuWorld&) { EXPECT_TRUE(engine::Application::quitRequested()); }},
      {"ExitNo",
       "ExitSelection",
       "no",
       {"hide mainMenuPanel", "show exitPanel"},
       {"tap", "show BlackScreenPanel", "hide exitPanel", "show mainMenuPanel",
        "ad HideBannerAd_Main(2)"},
       std::nullopt,
       {"hide BlackScreenPanel"}},
      {"Select",
       "truckSelection",
       "select",
       {"hide mainMenuPanel", "show CarSelecitonPanel"},
       {"tap", "show BlackScreenPanel", "hide CarSelecitonPanel", "show ModeSelectionPanel"},
       std::nullopt,
       {"hide BlackScreenPanel"},
       [](MenuWorld& w) {
         EXPECT_TRUE(w.store().HasKey("SelectedTruck"));
         EXPECT_EQ(w.store().GetInt("SelectedTruck"), 0);
       }},
      {"BackFromTruck",
       "truckSelection",
       "backfromtruck",
       {"hide mainMenuPanel", "show CarSelecitonPanel"},
       {"tap", "show BlackScreenPanel", "hide CarSelecitonPanel", "show mainMenuPanel", "camera"},
       glm::vec3(0.0f),
       {"hide BlackScreenPanel"},
       nullptr,
       kShowroomCamera},
      {"TruckGame",
       "Truck_GameAd",
       std::nullopt,
       {},
       {},
       std::nullopt,
       {},
       [](MenuWorld& w) { EXPECT_TRUE(w.log().Contains("OpenURL: " + w.menu().TruckGameUrl)); }},
      {"ConstructionGame",
       "Construction_GameAd",
       std::nullopt,
       {},
       {},
       std::nullopt,
       {},
       [](MenuWorld& w) {
         EXPECT_TRUE(w.log().Contains("OpenURL: " + w.menu().ConstructionGameUrl));
       }},
  };
}

class PanelGraph : public testing::TestWithParam<Row> {};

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
  if (row.camera) {
    EXPECT_EQ(w.Camera(), *row.camera);
  }

  w.RunFor(1.0);
  w.Frames(1);
  EXPECT_THAT(Journal::Get().Take(), ElementsAreArray(row.afterFade));
  if (row.check) row.check(w);
  EXPECT_FALSE(w.log().Contains("error")) << testing::PrintToString(w.log().Lines());
}

INSTANTIATE_TEST_SUITE_P(Rows, PanelGraph, testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

// Mode_PlayButton shows the level panel of the chosen mode and no other.
TEST(PanelGraphModePlay, ShowsTheLevelPanelOfTheChosenMode) {
  for (int mode = 1; mode <= 3; ++mode) {
    MenuWorld w;
    w.OpenAsReturningPlayer();
    Arrange(w, kModeSelectionShown);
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
  Menu_Manager::mode = 2;
  const auto linesBefore = w.log().Lines().size();
  for (const auto& [op, arg] : calls) {
    w.Call(op, std::string(arg));
    EXPECT_THAT(Journal::Get().Take(), testing::IsEmpty()) << op << "(\"" << arg << "\")";
  }
  w.RunFor(1.0);
  EXPECT_THAT(Journal::Get().Take(), testing::IsEmpty());
  EXPECT_EQ(Menu_Manager::mode, 2);
  EXPECT_EQ(Menu_Manager::levelNo, 1);
  EXPECT_FALSE(engine::Application::quitRequested());
  EXPECT_FALSE(w.store().HasKey("control"));
  EXPECT_FALSE(w.store().HasKey("SelectedTruck"));
  EXPECT_EQ(w.log().Lines().size(), linesBefore);
}

// The settings fade shows banner 2 at its end even when the player has gone back meanwhile.
TEST(PanelGraphFades, SettingThenBackWithinASecond) {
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

  w.RunFor(1.0);
  EXPECT_THAT(Journal::Get().Take(), testing::IsEmpty()) << "the second fade ends quietly";
}

// Creation shows banner 0 after hiding all; the first frame resets the time scale and the
// selection but keeps the mode.
TEST(MenuStart, CreationAndFirstFrame) {
  MenuWorld w;
  Menu_Manager::mode = 3;
  Menu_Manager::levelNo = 4;
  Menu_Manager::carNumber = 2;
  w.store().SetString("name", "Ana");
  engine::Time::timeScale = 0.0f;
  w.LoadScene("Menu_Manager");
  Events ads;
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
