// Every level of every mode on the real gameplay scene, played by the autopilot through the
// on-screen controls: it completes within its time limit, and its timeline holds the level's
// events in order — the opening cut scene, the objective, the engine (or, where the level
// begins at a stop, the door), the stops with boarding and alighting, the mid-route cut scene
// where the level has one, the result and the payment — and every checkpoint, voice line, gate
// and street light of the route on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/LevelPilot.h"
#include "frontend/Menu_Manager.h"
#include "gameplay/GameManagr_ForBus.h"
#include "gameplay/Level_Manager.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "route/Bus_ContollerScript.h"
#include "scenarios/GameScene.h"
#include "support/InOrder.h"
#include "support/World.h"

namespace {

using scenarios::Names;
using testing_support::FirstMissingInOrder;
using testing_support::World;

struct LevelCase {
  int mode, level;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " level " << c.level;
}

std::string Name(const testing::TestParamInfo<LevelCase>& info) {
  return "Mode" + std::to_string(info.param.mode) + "Level" + std::to_string(info.param.level);
}

std::vector<LevelCase> AllLevels() {
  std::vector<LevelCase> out;
  for (int m = 1; m <= 3; ++m)
    for (int l = 1; l <= 5; ++l) out.push_back({m, l});
  return out;
}

// What the level's route holds, read off the scene: the volumes by tag.
int CountTagged(engine::Object& root, const std::string& tag) {
  int n = root.tag() == tag ? 1 : 0;
  for (engine::Object* c : root.children()) n += CountTagged(*c, tag);
  return n;
}

// The level's events that must come in this order.
std::vector<std::string> Expected(engine::Object& level, int mode, int L) {
  std::vector<std::string> e = {"cut scene", "objective", "objective closed"};
  if (mode == 3 && L == 2) {  // the level begins at its pick-up stop
    e.insert(e.end(), {"door 1", "boarding", "driving"});
  } else {
    e.insert(e.end(),
             {"engine started", "driving", "stop Pickup", "door 1", "boarding", "driving"});
  }
  if (CountTagged(level, "MidCutScene") > 0) e.insert(e.end(), {"mid-route cut scene", "driving"});
  if (L == 4) e.insert(e.end(), {"stop Passenger", "boarding at the passenger stop", "driving"});
  if (CountTagged(level, "Drop") > 0)
    e.insert(e.end(), {"stop Drop", "door 2", "alighting"});
  else
    e.push_back("stop Complete___");
  e.push_back("level complete");
  if (L < 5) e.push_back("paid 1500 coins");  // the unlock rule pays nothing for level 5
  return e;
}

engine::Object* LevelObject(int mode, int L) {
  Level_Manager& manager = *Level_Manager::Instance;
  auto& levels = mode == 1 ? manager.levels : mode == 2 ? manager.levelsTwo : manager.levelsThree;
  return levels[L - 1].get();
}

glm::vec2 Ground(const glm::vec3& p) {
  return {p.x, p.z};
}

float DistanceToLine(const std::vector<glm::vec2>& line, glm::vec2 p) {
  float best = 1e9f;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const glm::vec2 a = line[i], ab = line[i + 1] - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::distance(p, a + t * ab));
  }
  return best;
}

class EveryLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(EveryLevel, CompletesWithTheAutopilotWithItsEventsInOrder) {
  const auto [mode, L] = GetParam();
  World world;
  // The level is the mode's furthest open level, as the menu would have let the player choose.
  const char* key = mode == 1 ? "levels" : mode == 2 ? "levels1" : "levels2";
  if (L > 1) world.store().SetInt(key, L);
  scenarios::LoadLevel(world, mode, L);
  LevelPilot pilot(world.engine());
  const double start = engine::Time::time;
  // While the player drives, the bus keeps to its lane: how far it strays from the route's line.
  float worstOffset = 0;
  std::vector<glm::vec2> route;
  while (pilot.outcome() == LevelPilot::Outcome::Playing && engine::Time::time < start + 400) {
    world.Frames(1);
    pilot.Step();
    if (!pilot.attached() || !Bus_ContollerScript::Instance) continue;
    engine::Object* level = LevelObject(mode, L);
    if (route.empty())
      for (engine::Object* w : level->Find("AutopilotRoute")->children())
        route.push_back(Ground(w->transform().position()));
    engine::Object& bus = *Bus_ContollerScript::Instance->Player;
    GameManagr_ForBus& game = *GameManagr_ForBus::Instance;
    if (game.ControlBtns->activeSelf() && !bus.RequireComponent<engine::Rigidbody>().isKinematic) {
      worstOffset =
          std::max(worstOffset, DistanceToLine(route, Ground(bus.transform().position())));
    }
  }
  const auto outcome = pilot.outcome();
  world.Frames(2);
  pilot.Step();
  const std::string timeline = scenarios::Show(pilot.events());
  ASSERT_EQ(outcome, LevelPilot::Outcome::Complete) << timeline;
  EXPECT_LT(worstOffset, 1.5f);  // a 2.5 m bus in a 5.5 m lane has 1.5 m either side

  // Within the level's time limit (260 + 10 x level seconds), with time to spare.
  EXPECT_LT(engine::Time::time - start, 260 + 10 * L - 30) << timeline;

  engine::Object& level = *LevelObject(mode, L);
  const std::vector<std::string> names = Names(pilot.events());
  EXPECT_EQ(FirstMissingInOrder(names, Expected(level, mode, L)), "") << timeline;

  // Every checkpoint, voice line, gate and street light of the route fired, each once.
  auto count = [&names](const std::string& what) {
    return static_cast<int>(std::count(names.begin(), names.end(), what));
  };
  EXPECT_EQ(count("checkpoint"), CountTagged(level, "CheckPoint")) << timeline;
  EXPECT_GT(count("checkpoint"), 0);
  int voices = 0;
  for (const char* tag : {"Comfortable", "SeatBelt", "PilotVoice"}) {
    EXPECT_EQ(count(std::string("voice ") + tag), CountTagged(level, tag)) << tag << timeline;
    voices += CountTagged(level, tag);
  }
  EXPECT_GT(voices, 0);
  EXPECT_EQ(count("gate opens"), CountTagged(level, "Zoo_Door")) << timeline;
  EXPECT_EQ(count("street light knocked over"), CountTagged(level, "StreetLight")) << timeline;
  EXPECT_EQ(count("level failed"), 0) << timeline;

  // The result as the player sees it, and the progress stored for the mode.
  GameManagr_ForBus& game = *GameManagr_ForBus::Instance;
  EXPECT_TRUE(game.levelCompletePanel->activeSelf());
  EXPECT_EQ(world.store().GetInt(key), L < 5 ? L + 1 : 5);
  EXPECT_EQ(world.store().GetInt("coins"), L < 5 ? 1500 : 0);
  EXPECT_EQ(scenarios::Problems(world.log()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, testing::ValuesIn(AllLevels()), Name);

}  // namespace
