// The whole game from a fresh save, headless on the real content: the autopilot starts at the
// menu, plays all fifteen levels in order (through the menu's buttons for each mode's first
// level, with "Next" from one level to the next), buys the second bus once the coins allow, and
// ends with every mode's progress at 5 and the coins the unlock rule and the purchase leave.
// The level selection then shows levels 1 to 5 open in every mode.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/LevelDriver.h"
#include "app/PilotRun.h"
#include "frontend/Menu_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "scenarios/GameScene.h"
#include "support/World.h"

namespace {

using testing_support::World;

constexpr const char* kModeButtons[] = {"/Canvas/ModeSelectionPanel/OutdoorButton",
                                        "/Canvas/ModeSelectionPanel/IndoorButton",
                                        "/Canvas/ModeSelectionPanel/ExtradoorButton"};

std::string Level(int mode, int n) {
  return "/Canvas/levelSelectionPanel/LevelPanel" + std::to_string(mode) + "/Level" +
         std::to_string(n);
}

Autopilot& NewAutopilot(World& world) {
  return static_cast<Autopilot&>(
      world.engine().OwnSystem(std::make_unique<Autopilot>(world.engine())));
}

TEST(Campaign, FromAFreshSaveAllFifteenLevelsThenEveryModeShowsLevelsOneToFiveOpen) {
  World world(1.0 / 30);  // the game plays the same at 30 frames a second; the run takes half
  PilotRun::SelectLevel(0, 0, 0);
  world.UseContent(scenarios::ContentDir());
  world.LoadScene(Autopilot::kMenuScene);
  Autopilot& pilot = NewAutopilot(world);
  LevelDriver::Install(pilot, world.engine());
  pilot.Campaign();
  ASSERT_TRUE(world.RunUntil([&] { return pilot.finished(); }, 4000));
  ASSERT_EQ(pilot.exitCode(), 0) << testing::PrintToString(scenarios::Problems(world.log()));

  // The menu half's line per level: "Autopilot: level 2-3 completed" (or "failed").
  const std::regex ended("Autopilot: level (\\d-\\d (completed|failed))");
  std::vector<std::string> completed;
  std::smatch m;
  for (const auto& line : world.log().Lines())
    if (std::regex_match(line, m, ended)) completed.push_back(m[1]);
  std::vector<std::string> expected;
  for (int m = 1; m <= 3; ++m)
    for (int l = 1; l <= 5; ++l)
      expected.push_back(std::to_string(m) + "-" + std::to_string(l) + " completed");
  EXPECT_EQ(completed, expected);  // in order, each at the first try
  EXPECT_TRUE(world.log().Contains("Autopilot: buying bus 2 for 10000 of 12000 coins"));
  EXPECT_TRUE(world.log().Contains("Autopilot: gameplay scene started: mode 3, level 1, bus 2"));

  engine::KeyValueStore& store = world.store();
  for (const char* key : {"levels", "levels1", "levels2"}) EXPECT_EQ(store.GetInt(key), 5) << key;
  // Levels 1 to 4 of each mode pay 1500, level 5 nothing; bus 2 cost 10000.
  EXPECT_EQ(store.GetInt("coins"), 3 * 4 * 1500 - 10000);
  EXPECT_EQ(store.GetInt("Bus_1"), 1);
  EXPECT_EQ(scenarios::Problems(world.log()), std::vector<std::string>{});

  // "Next" on the last level led to the menu; there, each mode's level selection.
  ASSERT_TRUE(world.RunUntil(
      [] { return engine::SceneManager::GetActiveScene().name == Autopilot::kMenuScene; }, 30));
  for (int mode = 1; mode <= 3; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Autopilot& look = NewAutopilot(world);
    look.ThenWait("the main menu", [&] { return look.CanTap("/Canvas/mainMenuPanel/PlayButton"); });
    look.ThenTap("/Canvas/mainMenuPanel/PlayButton");
    look.ThenTap("/Canvas/CarSelecitonPanel/SelectButton");
    look.ThenTap(kModeButtons[mode - 1]);
    look.ThenTap("/Canvas/ModeSelectionPanel/Play_Button");
    // The lock display opens the buttons at its first frame, the frame after the panel shows.
    auto frames = std::make_shared<int>(0);
    look.ThenWait("the level selection",
                  [&look, frames, mode] { return look.Shown(Level(mode, 1)) && ++*frames > 2; });
    look.Then("done", [&look] {
      look.Finish(0);
      return true;
    });
    ASSERT_TRUE(world.RunUntil([&] { return look.finished(); }, 120));
    ASSERT_EQ(look.exitCode(), 0);
    for (int n = 1; n <= 6; ++n) {
      engine::Object& button = *world.engine().FindPath(Level(mode, n));
      EXPECT_EQ(button.RequireComponent<engine::Button>().interactable, n <= 5) << n;
      if (engine::Object* lock = button.Find("Lock")) {
        EXPECT_EQ(lock->activeSelf(), n > 5) << n;
      }
    }
    // Back to the main menu for the next mode.
    world.LoadScene(Autopilot::kMenuScene);
  }
}

}  // namespace
