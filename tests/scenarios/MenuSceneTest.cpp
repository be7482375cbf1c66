// The real menu scene (content/scenes/Menu_Manager.json), headless: it loads cleanly with every
// reference set, and the autopilot plays through it like a player, by tapping its buttons: from
// a fresh save to the gameplay scene with the chosen mode, level and bus, through the shop, and
// through a whole campaign. The gameplay scene is a stand-in here: the menu's part ends when
// the loading screen brings it up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "frontend/LevelLockImages.h"
#include "frontend/Menu_Manager.h"
#include "platform/anim/Animator.h"
#include "platform/core/BindingList.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "support/Fixtures.h"
#include "support/World.h"

namespace {

using testing_support::World;

const std::string kContent = BUSGAME_SOURCE_DIR "/content";

constexpr const char* kStandInGameplay =
    R"({"scene": "Bus_GameScene", "objects": [{"name": "Level"}]})";

// Reference fields that the scene may leave empty, and why.
const std::set<std::string> kOptionalRefs = {
    "targetGraphic",  // a control without one tints its own first graphic
    "selectOnUp",    "selectOnDown", "selectOnLeft",
    "selectOnRight",  // explicit keyboard navigation only; the menu navigates automatically
    "firstSelected",  // no control has the keyboard focus at start
    "handleRect",     // the loading bar has no handle
};

struct MenuScene : World {
  MenuScene() {
    Menu_Manager::mode = Menu_Manager::levelNo = Menu_Manager::carNumber = Menu_Manager::i = 0;
    auto scenes = std::make_unique<testing_support::FixtureScenes>(kContent);
    scenes->Add(kStandInGameplay);
    engine().SetContentDir(kContent);
    engine().SetSceneFactory(std::move(scenes));
  }
  void Open() {
    LoadScene("Menu_Manager");
    Frames(1);
  }
  Autopilot& Pilot() {
    return static_cast<Autopilot&>(engine().OwnSystem(std::make_unique<Autopilot>(engine())));
  }
  bool RunPilot(Autopilot& pilot, double realSeconds = 120) {
    return RunUntil([&] { return pilot.finished(); }, realSeconds);
  }
  engine::Object& At(const std::string& path) {
    engine::Object* o = engine().FindPath(path);
    if (!o) throw std::runtime_error("the menu scene has no " + path);
    return *o;
  }
  bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
  std::string Text(const std::string& path) {
    return At(path).RequireComponent<engine::Text>().text;
  }
  std::string Scene() { return engine::SceneManager::GetActiveScene().name; }
  std::vector<std::string> Problems() {
    std::vector<std::string> out;
    for (const engine::LogLine& l : log().Entries())
      if (l.level != engine::LogLevel::Info) out.push_back(l.text);
    return out;
  }
};

void Walk(engine::Object& o, const std::function<void(engine::Object&)>& visit) {
  visit(o);
  for (engine::Object* child : o.children()) Walk(*child, visit);
}

// Every registered reference of every component: set (or optional), array entries and binding
// targets included.
std::vector<std::string> EmptyReferences(engine::Engine& e) {
  using engine::FieldKind;
  std::vector<std::string> empty;
  for (engine::Object* root : e.roots()) {
    Walk(*root, [&](engine::Object& o) {
      for (const auto& c : o.components()) {
        const engine::Component& component = *c;
        const engine::TypeDesc* desc = engine::TypeRegistry::Find(typeid(component));
        if (!desc) continue;
        for (const engine::FieldInfo& f : desc->fields) {
          void* at = f.address(*c);
          const std::string where = o.path() + ":" + desc->name + "." + f.name;
          const FieldKind kind = f.type->kind;
          if (kind == FieldKind::ObjectRef || kind == FieldKind::ComponentRef) {
            if (!f.type->getRef(at) && !kOptionalRefs.count(f.name)) empty.push_back(where);
          } else if (kind == FieldKind::Array && f.type->element->getRef) {
            for (std::size_t i = 0; i < f.type->size(at); ++i)
              if (!f.type->element->getRef(f.type->at(at, i)))
                empty.push_back(where + "[" + std::to_string(i) + "]");
          } else if (kind == FieldKind::Bindings) {
            for (const engine::Binding& b : static_cast<engine::BindingList*>(at)->bindings())
              if (!b.target || !b.op) empty.push_back(where + " binding");
          }
        }
      }
    });
  }
  return empty;
}

TEST(MenuScene, LoadsWithoutAWarningAndEveryReferenceIsSet) {
  MenuScene w;
  w.Open();
  w.Frames(30);
  EXPECT_EQ(w.Problems(), std::vector<std::string>{});
  EXPECT_EQ(EmptyReferences(w.engine()), std::vector<std::string>{});
  EXPECT_TRUE(w.Shown("/Canvas/Profile_Panel")) << "a fresh save starts with the profile";
  EXPECT_FALSE(w.Shown("/Canvas/mainMenuPanel"));
  EXPECT_EQ(w.Text("/Canvas/CoinsBar/TotalCoins"), "  0");
}

// The arrays hold what the menu's operations index, the paints they name are there, the fade
// has both of its states and the showroom's buses are models only.
TEST(MenuScene, ArraysTexturesFadeStatesAndBusModelsAreComplete) {
  MenuScene w;
  w.Open();
  const Menu_Manager& menu = *Menu_Manager::Instance;
  struct Count {
    const char* field;
    int size, expected;
  };
  for (const Count& c : std::vector<Count>{{"Specification", menu.Specification.size(), 4},
                                           {"LevelPanel", menu.LevelPanel.size(), 3},
                                           {"BusMaterial", menu.BusMaterial.size(), 3},
                                           {"ChairesMat", menu.ChairesMat.size(), 1},
                                           {"Buses_Tex", menu.Buses_Tex.size(), 12},
                                           {"Chaires_tex", menu.Chaires_tex.size(), 4}})
    EXPECT_EQ(c.size, c.expected) << c.field;

  for (const auto* names : {&menu.Buses_Tex, &menu.Chaires_tex})
    for (int i = 0; i < names->size(); ++i)
      EXPECT_TRUE(std::filesystem::exists(kContent + "/textures/" + (*names)[i])) << (*names)[i];
  // The showroom's buses are the game's bus model standing still: nothing of it drives.
  for (const auto& car : {menu.car1, menu.car2, menu.car3}) {
    SCOPED_TRACE(car->name());
    for (const auto* part : std::vector<const engine::Behaviour*>{
             car->GetComponent<engine::Rigidbody>(), car->GetComponent<engine::BoxCollider>(),
             car->GetComponent<engine::CarController>()}) {
      ASSERT_NE(part, nullptr);
      EXPECT_FALSE(part->enabled());
    }
  }

  // Five entries per mode: progress 2 to 5 opens levels 2 to 5 (level 6 stays locked).
  auto& locks = w.At("/Canvas/levelSelectionPanel").RequireComponent<LevelLockImages>();
  for (const auto* a :
       {&locks.LockImage, &locks.LevelBtns, &locks.DoneImage, &locks.LockImage1, &locks.LevelBtns1,
        &locks.DoneImage1, &locks.LockImage2, &locks.LevelBtns2, &locks.DoneImage2})
    EXPECT_EQ(a->size(), 5);

  auto& fade = menu.BlackScreenPanel->GetChild(0).RequireComponent<engine::Animator>();
  EXPECT_TRUE(fade.HasState("Menu_BlackScreen"));
  EXPECT_TRUE(fade.HasState("Menu_BlackScreen_Reverse"));
}

struct FlowCase {
  const char* name;
  int mode, level;
  int coins;
  const char* progressKey;  // the mode's stored progress, so that the level is open
  int progress;
  int bus;         // the bus the autopilot ends up with
  int coinsAfter;  // bus 2 bought when the coins allow
  int bus2Key;
};

class MenuFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(MenuFlow, TheAutopilotReachesTheGameplaySceneWithTheChoice) {
  const FlowCase& c = GetParam();
  MenuScene w;
  w.store().SetInt("coins", c.coins);
  w.store().SetInt(c.progressKey, c.progress);
  w.Open();
  Autopilot& pilot = w.Pilot();
  pilot.PlayLevelFromMenu(c.mode, c.level);
  ASSERT_TRUE(w.RunPilot(pilot));
  EXPECT_EQ(pilot.exitCode(), 0) << testing::PrintToString(w.log().Lines());
  EXPECT_EQ(w.Scene(), "Bus_GameScene");
  EXPECT_EQ(Menu_Manager::mode, c.mode);
  EXPECT_EQ(Menu_Manager::levelNo, c.level);
  EXPECT_EQ(Menu_Manager::carNumber, c.bus);
  EXPECT_EQ(pilot.bus(), c.bus);
  EXPECT_EQ(w.store().GetInt("coins"), c.coinsAfter);
  EXPECT_EQ(w.store().GetInt("Bus_1"), c.bus2Key);
  EXPECT_EQ(w.store().GetString("name"), Autopilot::kPlayerName) << "typed into the profile";
  EXPECT_EQ(w.Problems(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuFlow,
    ::testing::Values(FlowCase{"NoCoinsBus1", 1, 1, 0, "levels", 0, 1, 0, 0},
                      FlowCase{"JustEnoughBuysBus2", 2, 3, 10000, "levels1", 3, 2, 0, 1},
                      FlowCase{"RichBuysBus2", 3, 5, 25000, "levels2", 5, 2, 15000, 1},
                      FlowCase{"OneShortStaysOnBus1", 3, 2, 9999, "levels2", 2, 1, 9999, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuScene, AReturningPlayerGoesStraightToTheMainMenuAndAnOwnedBus2IsSelected) {
  MenuScene w;
  w.store().SetString("name", "Ana");
  w.store().SetInt("Bus_1", 1);
  w.store().SetInt("coins", 500);
  w.Open();
  EXPECT_TRUE(w.Shown("/Canvas/mainMenuPanel"));
  Autopilot& pilot = w.Pilot();
  pilot.PlayLevelFromMenu(1, 1);
  ASSERT_TRUE(w.RunPilot(pilot));
  EXPECT_EQ(pilot.exitCode(), 0);
  EXPECT_FALSE(w.log().Contains("Profile_Panel")) << "no profile taps";
  EXPECT_EQ(Menu_Manager::carNumber, 2);
  EXPECT_EQ(w.store().GetInt("coins"), 500);
  EXPECT_EQ(w.store().GetString("name"), "Ana");
}

// The shop through its buttons: Play, the right arrow to bus 2, Buy.
TEST(MenuScene, BuyingBus2ThroughTheShowroomButtons) {
  struct Case {
    int coins;
    int coinsAfter, bus2Key;
    const char* popUp;
    const char* coinsText;
  };
  for (const Case& c :
       {Case{10000, 0, 1, "PopUpSuccess", "  0"}, Case{9999, 9999, 0, "PopUpEnough", "  9999"}}) {
    SCOPED_TRACE(c.coins);
    MenuScene w;
    w.store().SetString("name", "Ana");
    w.store().SetInt("coins", c.coins);
    w.Open();
    Autopilot& pilot = w.Pilot();
    const std::string shop = "/Canvas/CarSelecitonPanel";
    pilot.ThenTap("/Canvas/mainMenuPanel/PlayButton");
    pilot.ThenTap(shop + "/right");
    pilot.ThenWait("bus 2", [&] { return w.Shown(shop + "/Specification/Card1"); });
    pilot.ThenTap(shop + "/BuyButton");
    pilot.Then("done", [&] {
      pilot.Finish(0);
      return true;
    });
    ASSERT_TRUE(w.RunPilot(pilot, 10));
    w.Frames(2);
    EXPECT_EQ(w.store().GetInt("coins"), c.coinsAfter);
    EXPECT_EQ(w.store().GetInt("Bus_1"), c.bus2Key);
    EXPECT_TRUE(w.Shown(shop + "/" + c.popUp));
    EXPECT_EQ(w.Shown(shop + "/SelectButton"), c.bus2Key == 1);
    w.RunFor(2.1);
    EXPECT_FALSE(w.Shown(shop + "/" + c.popUp)) << "a pop-up shows for 2 s";
    EXPECT_EQ(w.Text("/Canvas/CoinsBar/TotalCoins"), c.coinsText);
  }
}

// The price tag of a bus for sale reads as one currency sign and a number, counting every text
// the tag shows.
TEST(MenuScene, APriceReadsAsOneCurrencySignAndANumber) {
  MenuScene w;
  w.store().SetString("name", "Ana");
  w.Open();
  Autopilot& pilot = w.Pilot();
  const std::string shop = "/Canvas/CarSelecitonPanel";
  pilot.ThenTap("/Canvas/mainMenuPanel/PlayButton");
  for (const char* bus : {"Card1", "Card2"}) {
    pilot.ThenTap(shop + "/right");
    pilot.ThenWait(bus, [&, bus] { return w.Shown(shop + "/Specification/" + bus); });
  }
  pilot.Then("done", [&] {
    pilot.Finish(0);
    return true;
  });
  ASSERT_TRUE(w.RunPilot(pilot, 10));
  std::string shown;
  Walk(w.At(shop + "/PriceTag"), [&](engine::Object& o) {
    if (auto* t = o.GetComponent<engine::Text>(); t && o.activeInHierarchy()) shown += t->text;
  });
  EXPECT_EQ(shown, "20000$");
}

// A keyboard player: Return plays and confirms, Escape goes back, the arrows turn the showroom,
// digits pick the mode and the level. One key press is one step, never two panels at once.
TEST(MenuScene, TheKeyboardPlaysTheMenu) {
  MenuScene w;
  w.store().SetString("name", "Ana");
  w.Open();
  struct Press {
    engine::Key key;
    const char* shown;  // the panel or card on screen after the press
    const char* hidden;
  };
  const std::string shop = "/Canvas/CarSelecitonPanel";
  const std::vector<Press> presses = {
      {engine::Key::Return, "/Canvas/CarSelecitonPanel", "/Canvas/ModeSelectionPanel"},
      {engine::Key::RightArrow, "/Canvas/CarSelecitonPanel/Specification/Card1",
       "/Canvas/CarSelecitonPanel/Specification/Card0"},
      {engine::Key::LeftArrow, "/Canvas/CarSelecitonPanel/Specification/Card0",
       "/Canvas/CarSelecitonPanel/Specification/Card1"},
      {engine::Key::Escape, "/Canvas/mainMenuPanel", "/Canvas/exitPanel"},
      {engine::Key::Return, "/Canvas/CarSelecitonPanel", "/Canvas/mainMenuPanel"},
      {engine::Key::Return, "/Canvas/ModeSelectionPanel", "/Canvas/levelSelectionPanel"},
      {engine::Key::Alpha2, "/Canvas/ModeSelectionPanel/Play_Button",
       "/Canvas/levelSelectionPanel"},
      {engine::Key::Return, "/Canvas/levelSelectionPanel/LevelPanel2",
       "/Canvas/ModeSelectionPanel"},
      {engine::Key::Alpha1, "/Canvas/levelSelectionPanel/Lvl_Play", "/Canvas/loadingPanel"},
      {engine::Key::Escape, "/Canvas/ModeSelectionPanel", "/Canvas/levelSelectionPanel"},
      {engine::Key::Escape, "/Canvas/CarSelecitonPanel", "/Canvas/ModeSelectionPanel"},
      {engine::Key::Escape, "/Canvas/mainMenuPanel", "/Canvas/CarSelecitonPanel"},
      {engine::Key::Escape, "/Canvas/exitPanel", "/Canvas/mainMenuPanel"},
      {engine::Key::Escape, "/Canvas/mainMenuPanel", "/Canvas/exitPanel"},
  };
  for (std::size_t i = 0; i < presses.size(); ++i) {
    SCOPED_TRACE("press " + std::to_string(i) + ": " + engine::KeyName(presses[i].key));
    if (i == 0) w.RunRealtime(engine::FocusScope::kConfirmGuard);  // the menu is seen
    engine::Input::FeedKey(presses[i].key, true);
    w.Frames(1);
    engine::Input::FeedKey(presses[i].key, false);
    w.Frames(1);
    EXPECT_TRUE(w.Shown(presses[i].shown));
    EXPECT_FALSE(w.Shown(presses[i].hidden));
    w.RunRealtime(6);  // past the fades and the advertising countdown
  }
  EXPECT_EQ(Menu_Manager::mode, 2);
  EXPECT_EQ(Menu_Manager::levelNo, 1);
  EXPECT_EQ(w.Problems(), std::vector<std::string>{});
}

// The settings and exit dialogs dim and cover what lies behind them, the coin counter too (it
// was drawn over the dialog's corner): the canvas draws its children in order.
TEST(MenuScene, TheDialogsCoverTheCoins) {
  MenuScene w;
  w.Open();
  const std::vector<engine::Object*>& drawn = w.At("/Canvas").children();
  const auto order = [&](const std::string& name) {
    return std::find(drawn.begin(), drawn.end(), &w.At("/Canvas/" + name)) - drawn.begin();
  };
  for (const char* dialog : {"settingPanel", "exitPanel"})
    EXPECT_LT(order("CoinsBar"), order(dialog)) << dialog;
}

TEST(MenuScene, ALockedLevelEndsTheRunAsFailed) {
  MenuScene w;
  w.Open();
  Autopilot& pilot = w.Pilot();
  pilot.PlayLevelFromMenu(2, 4);
  ASSERT_TRUE(w.RunPilot(pilot));
  EXPECT_EQ(pilot.exitCode(), 1);
  EXPECT_TRUE(w.log().Contains("Autopilot: level 2-4 is locked"));
  EXPECT_EQ(w.Scene(), "Menu_Manager");
}

// The campaign's state machine through the real menu, with a stand-in level driver that
// completes each level the way the level flow does (the unlock rule's coins and progress) and
// returns to the menu.
TEST(MenuScene, TheCampaignPlaysFifteenLevelsThroughTheMenuAndBuysBus2) {
  MenuScene w;
  w.Open();
  Autopilot& pilot = w.Pilot();
  std::vector<std::string> played;
  pilot.onGameplaySceneLoaded = [&] {
    const int mode = Menu_Manager::mode, level = Menu_Manager::levelNo;
    played.push_back(std::to_string(mode) + "-" + std::to_string(level) + " bus " +
                     std::to_string(Menu_Manager::carNumber));
    const char* key = mode == 1 ? "levels" : mode == 2 ? "levels1" : "levels2";
    if (w.store().GetInt(key) < level + 1 && level + 1 <= 5) {
      w.store().SetInt(key, level + 1);
      w.store().SetInt("coins", w.store().GetInt("coins") + 1500);
    }
    pilot.LevelEnded(true);
    engine::SceneManager::LoadScene("Menu_Manager");
  };
  pilot.Campaign();
  ASSERT_TRUE(w.RunPilot(pilot, 600));
  EXPECT_EQ(pilot.exitCode(), 0) << testing::PrintToString(w.log().Lines());
  ASSERT_EQ(played.size(), 15u);
  EXPECT_EQ(played[0], "1-1 bus 1");
  // Levels 1 to 4 of a mode pay 1500 each, level 5 nothing.
  EXPECT_EQ(played[7], "2-3 bus 1") << "9000 coins";
  EXPECT_EQ(played[8], "2-4 bus 2") << "10500 coins buy bus 2";
  EXPECT_EQ(played[14], "3-5 bus 2");
  EXPECT_EQ(w.store().GetInt("coins"), 12 * 1500 - 10000);
  for (const char* key : {"levels", "levels1", "levels2"}) EXPECT_EQ(w.store().GetInt(key), 5);
  EXPECT_TRUE(w.log().Contains("Autopilot: campaign complete"));
}

}  // namespace
