// People on the real content: a pedestrian walking its path, built the way the gameplay scene
// builds walkers (the passenger prefab as the child "Model" of a walker playing
// anim/walker.json), swings its legs and arms in a stride while it walks; a waiting passenger
// (the prefab on its own, idle) keeps its limbs still; both find every part their states move.
// A camera looks at them: the limbs' poses are written where a camera sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "support/Fixtures.h"
#include "support/World.h"

namespace {

const std::string kContent = std::string(BUSGAME_SOURCE_DIR) + "/content";

constexpr const char* kScene = R"({"scene": "People", "objects": [
  {"name": "Path", "components": [{"type": "EditorPath",
      "fields": {"path_objs": ["/Path/A", "/Path/B"]}}],
   "children": [{"name": "A", "transform": {"position": [0, 0, 0]}},
                {"name": "B", "transform": {"position": [0, 0, 40]}}]},
  {"name": "Walker", "components": [
      {"type": "Animator", "fields": {"states": "anim/walker.json", "defaultState": "Walk"}},
      {"type": "MovePathScript", "fields": {"PathFollow": "/Path:EditorPath",
                                            "currentWayPointID": 1, "speed": 1.3}}],
   "children": [{"prefab": "prefabs/passenger.json", "name": "Model",
                 "overrides": {"Animator.enabled": false}}]},
  {"prefab": "prefabs/passenger.json", "name": "Waiting",
   "transform": {"position": [5, 0, 0]}},
  {"name": "Eye", "transform": {"position": [2, 1.5, -8]}, "components": [{"type": "Camera"}]}]})";

// The pitch (degrees, about the hip or shoulder) of one limb pivot.
float Swing(testing_support::World& w, const std::string& path) {
  engine::Object* limb = w.engine().FindPath(path);
  if (!limb) {
    ADD_FAILURE() << "no " << path;
    return 0;
  }
  float x = limb->transform().localEulerAngles().x;
  return x > 180.0f ? x - 360.0f : x;
}

TEST(People, AWalkerStridesWithLegsAndArmsAndAWaitingPassengerStandsStill) {
  testing_support::World w;
  w.UseContent(kContent);
  testing_support::LoadSceneText(w, kScene);
  const std::string walker = "/Walker/Model/Model/";
  const std::string waiting = "/Waiting/Model/";
  const glm::vec3 from = w.engine().FindPath("/Walker")->transform().position();

  float legLow = 0, legHigh = 0, waitingMost = 0;
  int opposite = 0, samples = 0;
  for (int frame = 0; frame < 90; ++frame) {  // 1.5 s: two and a half strides
    w.Frames(1);
    const float left = Swing(w, walker + "LegL"), right = Swing(w, walker + "LegR");
    legLow = std::min(legLow, left);
    legHigh = std::max(legHigh, left);
    if (std::abs(left) > 10.0f) {
      ++samples;
      // One leg forward while the other is back; each arm against the leg on its side.
      if (left * right < 0 && left * Swing(w, walker + "ArmL") < 0 &&
          right * Swing(w, walker + "ArmR") < 0)
        ++opposite;
    }
    for (const char* limb : {"LegL", "LegR", "ArmL", "ArmR"})
      waitingMost = std::max(waitingMost, std::abs(Swing(w, waiting + limb)));
  }
  EXPECT_LT(legLow, -20.0f) << "the left leg never swings forward";
  EXPECT_GT(legHigh, 20.0f) << "the left leg never swings back";
  ASSERT_GT(samples, 20);
  EXPECT_EQ(opposite, samples) << "limbs out of step";
  EXPECT_GT(glm::length(w.engine().FindPath("/Walker")->transform().position() - from), 1.5f)
      << "the walker did not walk";
  EXPECT_LT(waitingMost, 0.5f) << "a waiting passenger's limbs move";
  for (const auto& line : w.log().Entries())
    EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
}

}  // namespace
