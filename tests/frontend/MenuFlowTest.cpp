// A player's way from the main menu to a level, headless, on the fixture menu scene: the
// gameplay scene starts with the chosen mode, level and bus.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace menu_test {
namespace {

// Drives one whole session through a single MenuWorld, so each call starts from the state the
// earlier ones left. The store carries the coins and the bought bus, while the menu's choices must
// survive the scene change and are read back from SelectionProbe. RunFor moves game time on for
// the delayed steps; RunRealtime is needed where game time is stopped.
TEST(MenuFlow, PlayShowroomSelectModeLevelLoadingGameplay) {
  MenuWorld w;
  w.store().SetInt("coins", 12000);
  w.OpenAsReturningPlayer();

  w.Call("MainMenuSelection", std::string("play"));
  EXPECT_TRUE(w.Shown("/Canvas/CarSelecitonPanel"));
  w.RunFor(1.0);
  w.Call("CarNumberIncrease");
  w.Call("BuyMethod");
  // Bus 2 costs 10000, so 12000 coins leave 2000.
  EXPECT_EQ(w.store().GetInt("coins"), 2000);
  w.RunFor(1.0);
  w.Call("truckSelection", std::string("select"));
  EXPECT_TRUE(w.Shown("/Canvas/ModeSelectionPanel"));
  EXPECT_FALSE(w.Shown("/Canvas/CarSelecitonPanel"));

  w.Call("Modeselection", std::string("Indoor"));
  EXPECT_TRUE(w.Shown("/Canvas/Play_Button"));
  w.Call("Mode_PlayButton");
  EXPECT_TRUE(w.Shown("/Canvas/LevelPanel2"));
  EXPECT_EQ(engine::Time::timeScale, 0.0f) << "the interstitial's countdown holds game time";
  // At time scale 0 game time can't run the countdown out, so real time has to pass.
  w.RunRealtime(6.0);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);

  w.Call("LevelsSelection", std::string("Level3"));
  w.Call("Level_PlayButton");
  EXPECT_TRUE(w.Shown("/Canvas/loadingPanel"));
  w.RunFor(3.5);

  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Bus_GameScene");
  const SeenSelection& seen = SelectionProbe::seen;
  EXPECT_TRUE(seen.created);
  EXPECT_EQ(seen.mode, 2);
  EXPECT_EQ(seen.levelNo, 3);
  EXPECT_EQ(seen.carNumber, 2);
  // SelectedTruck is 0 although bus 2 was chosen; the choice arrives as carNumber.
  EXPECT_EQ(w.store().GetInt("SelectedTruck"), 0);
  EXPECT_EQ(w.store().GetInt("Bus_1"), 1);
  EXPECT_FALSE(w.log().Contains("error")) << testing::PrintToString(w.log().Lines());
}

}  // namespace
}  // namespace menu_test
