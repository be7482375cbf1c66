// Every panel of the real menu scene by keyboard and by gamepad, as a player without a mouse: the
// panel opens with its default control focused, the arrows (the D-pad) move the focus to the
// neighbour on screen, Return (A) presses the focused control and one press is one step.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/Menu_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"
#include "platform/ui/ChoiceGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/InputField.h"
#include "support/Fixtures.h"
#include "support/PadFeed.h"
#include "support/TempContentDir.h"
#include "support/World.h"

namespace {

using testing_support::World;

const std::string kContent = BUSGAME_SOURCE_DIR "/content";

enum class Nav { Up, Down, Left, Right, Press, Back };

struct Device {
  const char* name;
  bool pad;
};

void PrintTo(const Device& d, std::ostream* os) {
  *os << d.name;
}

// The real menu with a stand-in gameplay scene (the menu's part ends when loading starts).
struct Menu : World {
  explicit Menu(bool returning) {
    Menu_Manager::mode = Menu_Manager::levelNo = Menu_Manager::carNumber = Menu_Manager::i = 0;
    auto scenes = std::make_unique<testing_support::FixtureScenes>(kContent);
    scenes->Add(R"({"scene": "Bus_GameScene", "objects": [{"name": "Level"}]})");
    engine().SetContentDir(kContent);
    engine().SetSceneFactory(std::move(scenes));
    if (returning) store().SetString("name", "Ana");
    LoadScene("Menu_Manager");
    Frames(1);
  }
  bool Shown(const std::string& path) {
    engine::Object* o = engine().FindPath(path);
    return o && o->activeInHierarchy();
  }
  std::string Focused() {
    engine::EventSystem* es = engine::EventSystem::current();
    engine::Object* o = es ? es->currentSelectedGameObject() : nullptr;
    return o ? o->name() : "";
  }
  // One press and release of the key or the pad button (a press once the panel has been seen
  // for its guard), then time for the fade (and the advertising countdown) it starts.
  void Do(const Device& device, Nav nav) {
    const engine::Key keys[] = {engine::Key::UpArrow,   engine::Key::DownArrow,
                                engine::Key::LeftArrow, engine::Key::RightArrow,
                                engine::Key::Return,    engine::Key::Escape};
    const engine::GamepadButton pads[] = {
        engine::GamepadButton::DpadUp,   engine::GamepadButton::DpadDown,
        engine::GamepadButton::DpadLeft, engine::GamepadButton::DpadRight,
        engine::GamepadButton::South,    engine::GamepadButton::East};
    const auto i = static_cast<int>(nav);
    if (nav == Nav::Press) RunRealtime(engine::FocusScope::kConfirmGuard);
    for (bool down : {true, false}) {
      if (device.pad)
        testing_support::FeedPadButton(pads[i], down);
      else
        engine::Input::FeedKey(keys[i], down);
      Frames(1);
    }
    RunRealtime(nav == Nav::Press || nav == Nav::Back ? 6 : 0.1);
  }
};

struct Move {
  Nav nav;
  const char* focused;  // the control focused after it
};

struct PanelCase {
  const char* name;
  bool returning = true;   // a name is stored: the main menu shows first
  std::vector<Nav> reach;  // from the first panel, as the player gets there
  const char* panel;       // the panel that shows then
  const char* first;       // the control focused when it opens
  std::vector<Move> moves;
  std::function<void(Menu&)> check;  // after the moves
};

void PrintTo(const PanelCase& c, std::ostream* os) {
  *os << c.name;
}

const char* const kCanvas = "/Canvas/";

std::vector<PanelCase> Cases() {
  using N = Nav;
  return {
      {.name = "MainMenu",
       .panel = "mainMenuPanel",
       .first = "PlayButton",
       .moves = {{N::Up, "PrivacyButton"},
                 {N::Up, "MoreGamesButton"},
                 {N::Down, "PrivacyButton"},
                 {N::Right, "PlayButton"},
                 {N::Right, "ConstructionGameButton"},
                 {N::Up, "TruckGameButton"},
                 {N::Left, "PlayButton"},
                 {N::Left, "ExitButton"},
                 {N::Press, "YesButton"}},
       .check = [](Menu& m) { EXPECT_TRUE(m.Shown("/Canvas/exitPanel")); }},
      {.name = "Showroom",
       .reach = {N::Press},
       .panel = "CarSelecitonPanel",
       .first = "SelectButton",
       // Left and right turn the showroom (their hotkeys); bus 2 is for sale, so its buy
       // button takes the select button's place and the focus with it.
       .moves = {{N::Right, "BuyButton"}, {N::Left, "SelectButton"}, {N::Press, "OutdoorButton"}},
       .check = [](Menu& m) { EXPECT_TRUE(m.Shown("/Canvas/ModeSelectionPanel")); }},
      {.name = "ModeSelection",
       .reach = {N::Press, N::Press},
       .panel = "ModeSelectionPanel",
       .first = "OutdoorButton",
       .moves = {{N::Right, "IndoorButton"},
                 {N::Right, "ExtradoorButton"},
                 {N::Press, "Play_Button"},  // the play button shows with the choice
                 {N::Press, "Level1"}},
       .check =
           [](Menu& m) {
             EXPECT_EQ(Menu_Manager::mode, 3);
             EXPECT_TRUE(m.Shown("/Canvas/levelSelectionPanel/LevelPanel3"));
           }},
      {.name = "LevelSelectionAndLoading",
       .reach = {N::Press, N::Press, N::Press, N::Press},
       .panel = "levelSelectionPanel",
       .first = "Level1",
       .moves = {{N::Right, "Level1"},  // the other levels are locked
                 {N::Press, "Lvl_Play"},
                 {N::Press, ""},  // the loading panel has nothing to press
                 {N::Press, ""}},
       .check =
           [](Menu& m) {
             EXPECT_EQ(Menu_Manager::levelNo, 1);
             EXPECT_TRUE(m.Shown("/Canvas/loadingPanel") || m.Shown("/Level"));
           }},
      {.name = "Settings",
       .reach = {N::Up, N::Up, N::Up, N::Up, N::Up, N::Press},
       .panel = "settingPanel",
       .first = "SteeringButton",
       .moves = {{N::Right, "ArrowsButton"}, {N::Press, "ArrowsButton"}},
       .check = [](Menu& m) { EXPECT_EQ(m.store().GetInt("control"), 0); }},
      {.name = "ExitDialog",
       .reach = {N::Left, N::Press},
       .panel = "exitPanel",
       .first = "YesButton",
       .moves = {{N::Right, "NoButton"}, {N::Press, "ExitButton"}},  // back where the player was
       .check = [](Menu& m) { EXPECT_TRUE(m.Shown("/Canvas/mainMenuPanel")); }},
      {.name = "Profile",
       .returning = false,
       .panel = "Profile_Panel",
       .first = "NameInput",
       .moves = {{N::Down, "AgeUnder18"},
                 {N::Right, "Age18Plus"},
                 {N::Press, "Age18Plus"},
                 {N::Down, "Character2"},
                 {N::Press, "Character2"}},
       .check =
           [](Menu& m) {
             const std::string d = "/Canvas/Profile_Panel/Dialog/";
             auto group = [&](const char* caption) {
               return m.engine().FindPath(d + caption)->GetComponent<engine::ChoiceGroup>();
             };
             EXPECT_EQ(group("AgeCaption")->chosen(), 1);  // still shown with the driver chosen
             EXPECT_EQ(group("CharacterCaption")->chosen(), 1);
             const engine::ChoiceGroup& ages = *group("AgeCaption");
             EXPECT_EQ(ages.options[1]->Tint(), ages.chosenColor);
             EXPECT_NE(ages.options[0]->Tint(), ages.chosenColor);
           }},
  };
}

class MenuPanelKeys : public ::testing::TestWithParam<std::tuple<Device, PanelCase>> {};
class MenuBack : public ::testing::TestWithParam<Device> {};

TEST_P(MenuPanelKeys, TheDefaultIsFocusedTheArrowsMoveAndAPressActs) {
  const auto& [device, c] = GetParam();
  Menu m(c.returning);
  for (Nav n : c.reach) m.Do(device, n);
  ASSERT_TRUE(m.Shown(kCanvas + std::string(c.panel)));
  EXPECT_EQ(m.Focused(), c.first);
  for (std::size_t i = 0; i < c.moves.size(); ++i) {
    SCOPED_TRACE("move " + std::to_string(i));
    m.Do(device, c.moves[i].nav);
    EXPECT_EQ(m.Focused(), c.moves[i].focused);
  }
  c.check(m);
}

INSTANTIATE_TEST_SUITE_P(EveryMenuPanel, MenuPanelKeys,
                         ::testing::Combine(::testing::Values(Device{"Keyboard", false},
                                                              Device{"Pad", true}),
                                            ::testing::ValuesIn(Cases())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// Escape, and the pad's B, go back one step from every panel that has a way back (its back,
// no or exit button); the first run's profile panel has none and stays.
TEST_P(MenuBack, GoesBackOneStep) {
  const Device& device = GetParam();
  struct Case {
    const char* name;
    bool returning;
    std::vector<Nav> reach;
    const char* from;
    const char* to;
  };
  using N = Nav;
  const Case cases[] = {
      {"main menu", true, {}, "mainMenuPanel", "exitPanel"},
      {"exit dialog", true, {N::Left, N::Press}, "exitPanel", "mainMenuPanel"},
      {"showroom", true, {N::Press}, "CarSelecitonPanel", "mainMenuPanel"},
      {"modes", true, {N::Press, N::Press}, "ModeSelectionPanel", "CarSelecitonPanel"},
      {"levels",
       true,
       {N::Press, N::Press, N::Press, N::Press},
       "levelSelectionPanel",
       "ModeSelectionPanel"},
      {"settings",
       true,
       {N::Up, N::Up, N::Up, N::Up, N::Up, N::Press},
       "settingPanel",
       "mainMenuPanel"},
      {"first run's profile", false, {}, "Profile_Panel", "Profile_Panel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu m(c.returning);
    for (Nav n : c.reach) m.Do(device, n);
    ASSERT_TRUE(m.Shown(kCanvas + std::string(c.from)));
    m.Do(device, Nav::Back);
    EXPECT_TRUE(m.Shown(kCanvas + std::string(c.to)));
    if (std::string(c.from) != c.to) {
      EXPECT_FALSE(m.Shown(kCanvas + std::string(c.from)));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(KeyboardAndPad, MenuBack,
                         ::testing::Values(Device{"Keyboard", false}, Device{"Pad", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A session played with the pad alone, recorded and replayed: the recording holds the pad's own
// lines (the keys its controls hold follow from them), and the replay moves the focus and opens
// the panels frame for frame as the live session did.
TEST(MenuPanelKeys, APadOnlySessionReplaysToTheSameFocus) {
  testing_support::TempContentDir dir;
  const std::string path = dir.path() + "/pad.inputs";
  const Device pad{"Pad", true};
  const std::vector<Nav> session = {Nav::Press, Nav::Right, Nav::Left, Nav::Press,
                                    Nav::Right, Nav::Press, Nav::Back};
  auto seen = [](Menu& m) { return m.Focused() + (m.Shown("/Canvas/mainMenuPanel") ? " M" : ""); };
  std::vector<std::string> live;
  std::vector<std::int64_t> frames;  // where each step of the session ended
  {
    Menu m(true);
    engine::InputRecorder recorder(path, "pad session");
    for (Nav n : session) {
      m.Do(pad, n);
      live.push_back(seen(m));
      frames.push_back(engine::Time::frameCount);
    }
    recorder.Finish();
  }
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);)
    EXPECT_EQ(line.find(" key "), std::string::npos) << line;
  EXPECT_EQ(live,
            (std::vector<std::string>{"SelectButton", "BuyButton", "SelectButton", "OutdoorButton",
                                      "IndoorButton", "Play_Button", "SelectButton"}));

  Menu m(true);
  engine::InputReplay replay = engine::InputReplay::LoadFile(path);
  std::vector<std::string> replayed;
  for (const std::int64_t frame : frames) {
    while (engine::Time::frameCount < frame) {
      replay.FeedDue(engine::Time::frameCount);
      m.Frames(1);
    }
    replayed.push_back(seen(m));
  }
  EXPECT_EQ(replayed, live);
}

// Tab steps through a panel's controls in the order the scene lists them and stops at the end;
// Shift+Tab steps back.
TEST(MenuPanelKeys, TabStepsThroughTheMainMenuInItsOrder) {
  Menu m(true);
  std::vector<std::string> seen{m.Focused()};
  for (int i = 0; i < 8; ++i) {
    engine::Input::FeedKey(engine::Key::Tab, true);
    engine::Input::FeedKey(engine::Key::Tab, false);
    m.Frames(1);
    seen.push_back(m.Focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"PlayButton", "SettingsButton", "RateUsButton",
                                            "MoreGamesButton", "PrivacyButton", "ExitButton",
                                            "TruckGameButton", "ConstructionGameButton",
                                            "ConstructionGameButton"}));
  engine::Input::FeedKey(engine::Key::LeftShift, true);
  engine::Input::FeedKey(engine::Key::Tab, true);
  m.Frames(1);
  EXPECT_EQ(m.Focused(), "TruckGameButton");
}

// A new player types the name straight away: the name field has the focus when the panel
// opens, Return stores it, and the save button takes the focus once the choices are made.
TEST(MenuPanelKeys, ANewPlayerMakesTheProfileByKeyboardAlone) {
  Menu m(false);
  engine::Input::FeedText("Kim");
  m.Frames(1);
  const Device keyboard{"Keyboard", false};
  m.Do(keyboard, Nav::Press);
  EXPECT_EQ(m.store().GetString("name"), "Kim");
  m.Do(keyboard, Nav::Down);
  m.Do(keyboard, Nav::Press);
  m.Do(keyboard, Nav::Down);
  m.Do(keyboard, Nav::Press);
  EXPECT_EQ(m.Focused(), "Save_Button");
  m.Do(keyboard, Nav::Press);
  EXPECT_TRUE(m.Shown("/Canvas/mainMenuPanel"));
  EXPECT_FALSE(m.Shown("/Canvas/Profile_Panel"));
  EXPECT_EQ(m.Focused(), "PlayButton");
}

// The issue's fault: a Return pressed and released within one frame on PLAY also pressed the
// showroom's SELECT, which showed in the same frame. Now the press is PLAY's alone; a quick
// second press (the frame after) is the double tap's and does nothing, and a press once the
// showroom has been up for its guard is the showroom's.
TEST(MenuPanelKeys, AReturnTappedWithinOneFrameOnPlayOpensTheShowroomOnly) {
  Menu m(true);
  m.RunRealtime(engine::FocusScope::kConfirmGuard);
  engine::Input::FeedKey(engine::Key::Return, true);
  engine::Input::FeedKey(engine::Key::Return, false);
  m.Frames(1);
  EXPECT_TRUE(m.Shown("/Canvas/CarSelecitonPanel"));
  EXPECT_FALSE(m.Shown("/Canvas/ModeSelectionPanel"));
  EXPECT_EQ(m.Focused(), "SelectButton");
  for (const bool seen : {false, true}) {
    if (seen) m.RunRealtime(engine::FocusScope::kConfirmGuard);
    engine::Input::FeedKey(engine::Key::Return, true);
    engine::Input::FeedKey(engine::Key::Return, false);
    m.Frames(1);
    EXPECT_EQ(m.Shown("/Canvas/ModeSelectionPanel"), seen);
  }
  EXPECT_FALSE(m.Shown("/Canvas/levelSelectionPanel"));
}

}  // namespace
