// The two ways a level fails on the real gameplay scene: driving into a hurdle (the level-failed
// panel 2.5 s later) and waiting past the level's time limit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "app/LevelPilot.h"
#include "gameplay/GameManagr_ForBus.h"
#include "gameplay/Level_Manager.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/Dashboard.h"
#include "platform/vehicle/OnScreenInput.h"
#include "route/Bus_ContollerScript.h"
#include "scenarios/GameScene.h"
#include "support/World.h"

namespace {

using testing_support::World;

engine::Object* LastTagged(engine::Object& root, const std::string& tag) {
  engine::Object* found = root.tag() == tag ? &root : nullptr;
  for (engine::Object* c : root.children())
    if (engine::Object* f = LastTagged(*c, tag)) found = f;
  return found;
}

// The player starts the level as the autopilot does, then steers for the road works on the
// other half of the road at walking pace and runs into them.
TEST(LevelFailure, DrivingIntoAHurdleFailsTheLevelTwoAndAHalfSecondsLater) {
  World world;
  scenarios::LoadLevel(world, 2, 1);
  LevelPilot pilot(world.engine());
  ASSERT_TRUE(world.RunUntil(
      [&] {
        pilot.Step();
        return !pilot.events().empty() && pilot.events().back().what == "driving";
      },
      60))
      << scenarios::Show(pilot.events());

  engine::Object& hurdle = *LastTagged(*Level_Manager::Instance->levelsTwo[0], "hurdle");
  engine::Object& bus = *Bus_ContollerScript::Instance->Player;
  auto& body = bus.RequireComponent<engine::Rigidbody>();
  // Twenty metres before it, in its lane, facing it.
  const glm::vec3 along = hurdle.transform().forward();
  body.isKinematic = true;
  bus.transform().SetPosition(hurdle.transform().position() - along * 20.0f);
  bus.transform().SetRotation(hurdle.transform().rotation());
  world.RunFor(0.5);
  body.isKinematic = false;
  GameManagr_ForBus& game = *GameManagr_ForBus::Instance;
  auto& input = game.gameObject().RequireComponent<engine::OnScreenInput>();
  input.SetSteer(0);
  input.GasDown();

  auto& dashboard = game.gameObject().RequireComponent<engine::Dashboard>();
  ASSERT_TRUE(world.RunUntil([&] { return !dashboard.enabled(); }, 20))
      << "never reached the hurdle";
  const double hit = engine::Time::time;
  EXPECT_TRUE(body.isKinematic);  // stopped dead
  EXPECT_FALSE(game.ControlBtns->activeSelf());
  EXPECT_FALSE(game.levelFailPanel->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return game.levelFailPanel->activeSelf(); }, 5));
  // 2.5 s of game time, then the panel one frame after the failure.
  EXPECT_NEAR(engine::Time::time - hit, 2.5 + world.step(), world.step() * 1.5);
  EXPECT_TRUE(game.ResultCamera->activeSelf());
  EXPECT_FALSE(game.levelCompletePanel->activeSelf());
  world.RunFor(2.5);
  EXPECT_EQ(game.Total_CoinsF->text, "0");
  EXPECT_EQ(world.store().GetInt("levels1"), 0);
  EXPECT_EQ(world.store().GetInt("coins"), 0);
}

// A player who never closes the objective panel: the level timer runs out at the level's limit
// (270 s in level 1) and fails the level, with the game running on at time scale 1.
TEST(LevelFailure, WaitingPastTheTimeLimitFailsTheLevel) {
  World world(1.0 / 20);  // nothing moves: long frames keep the wait short
  scenarios::LoadLevel(world, 3, 1);
  world.Frames(1);
  const double start = engine::Time::time;
  GameManagr_ForBus& game = *GameManagr_ForBus::Instance;
  world.RunFor(268);
  EXPECT_FALSE(game.levelFailPanel->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return game.levelFailPanel->activeSelf(); }, 5));
  EXPECT_NEAR(engine::Time::time - start, 270, 3 * world.step());
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_TRUE(game.ObjectivePanel->activeSelf());  // still waiting to be closed
  EXPECT_EQ(world.store().GetInt("levels2"), 0);
}

}  // namespace
