// The world's edges through the real frame loop: a bus driven at full throttle straight out
// along every town road toward its end, or out across the off-road land toward each side,
// stops at the land's fence and stays on its ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/vehicle/CarController.h"
#include "support/Fixtures.h"
#include "support/World.h"

namespace {

using nlohmann::json;

const std::string kContent = std::string(BUSGAME_SOURCE_DIR) + "/content";

// A run: where the bus starts (world), which way it drives (yaw in degrees) and the edge it
// must not pass, as a distance from the environment's centre along that heading.
struct DriveRun {
  std::string name;
  glm::vec3 start;
  float yaw;
  glm::vec3 centre;
  float edge;
};

glm::vec3 Heading(float yawDegrees) {
  const float r = glm::radians(yawDegrees);
  return {std::sin(r), 0, std::cos(r)};
}

// Loads the environment prefab with one bus per run, all at full throttle from the first
// frame, drives `seconds` and checks every bus against its edge.
void DriveOut(const std::string& prefab, const glm::vec3& at, const std::vector<DriveRun>& runs,
              double seconds) {
  testing_support::World world;
  world.UseContent(kContent);
  json scene = {{"scene", "Edges"}, {"objects", json::array()}};
  scene["objects"].push_back(
      {{"prefab", prefab}, {"name", "Land"}, {"transform", {{"position", {at.x, at.y, at.z}}}}});
  for (const DriveRun& r : runs)
    scene["objects"].push_back(
        {{"prefab", "prefabs/bus.json"},
         {"name", r.name},
         {"transform",
          {{"position", {r.start.x, r.start.y, r.start.z}}, {"rotation", {0, r.yaw, 0}}}}});
  testing_support::LoadSceneText(world, scene.dump());
  for (const DriveRun& r : runs) {
    auto* car = world.engine().FindPath("/" + r.name)->GetComponent<engine::CarController>();
    ASSERT_NE(car, nullptr) << r.name;
    car->StartEngine();
    car->throttle = 1;
  }
  world.RunFor(seconds);
  for (const DriveRun& r : runs) {
    SCOPED_TRACE(r.name);
    engine::Object& bus = *world.engine().FindPath("/" + r.name);
    const glm::vec3 p = bus.transform().position();
    const glm::vec3 out = Heading(r.yaw);
    const float reached = glm::dot(p - r.centre, out);
    EXPECT_GT(reached, glm::dot(r.start - r.centre, out) + 40.0f) << "the bus never got going";
    // No corner of the bus's footprint (its collider: 2.5 m wide, from 5.4 m behind its origin
    // to 6.6 m ahead) passes the edge, however the bus has turned glancing off the fence.
    float furthest = -1e9f;
    for (float side : {-1.25f, 1.25f})
      for (float along : {-5.4f, 6.6f})
        furthest = std::max(
            furthest,
            glm::dot(p + bus.transform().rotation() * glm::vec3(side, 0, along) - r.centre, out));
    EXPECT_LT(furthest, r.edge + 0.25f) << "the bus passed the edge at " << p.x << ", " << p.z;
    EXPECT_GT(p.y, at.y - 1.0f) << "the bus fell off the land";
    EXPECT_LT(bus.GetComponent<engine::CarController>()->speedKmh(), 15.0f) << "still driving on";
  }
}

// The town's grid: road centre lines at -240, -160, ..., 240 on both axes; the fence stands
// 258 m out. Each bus starts 70 m inside the outermost road, in the right-hand lane.
constexpr float kTownFence = 258.0f;

std::vector<DriveRun> TownRuns(bool alongX) {
  std::vector<DriveRun> runs;
  for (int k = 0; k < 7; ++k) {
    const float line = -240.0f + 80.0f * k;
    for (int dir : {-1, 1}) {
      // Driving along +X the right lane is at -2.75 in Z; along -X at +2.75; the same turned
      // for the roads along Z.
      const float lane = -2.75f * static_cast<float>(dir);
      const float from = static_cast<float>(dir) * 170.0f;
      DriveRun r;
      r.name = std::string(alongX ? "X" : "Z") + std::to_string(k) + (dir > 0 ? "+" : "-");
      r.start = alongX ? glm::vec3(from, 0.05f, line + lane) : glm::vec3(line - lane, 0.05f, from);
      r.yaw = alongX ? (dir > 0 ? 90.0f : 270.0f) : (dir > 0 ? 0.0f : 180.0f);
      r.centre = glm::vec3(0);
      r.edge = kTownFence;
      runs.push_back(r);
    }
  }
  return runs;
}

TEST(WorldEdges, EveryTownRoadEndsAtTheFence) {
  // Two loads, so no two buses cross at a corner: the roads along X, then those along Z.
  DriveOut("prefabs/town.json", glm::vec3(0), TownRuns(true), 16.0);
  DriveOut("prefabs/town.json", glm::vec3(0), TownRuns(false), 16.0);
}

TEST(WorldEdges, TheOffroadLandEndsAtItsFenceOnEverySide) {
  const glm::vec3 at(1000, 0, 0);
  std::vector<DriveRun> runs;
  // From 250 m out toward each side, between the land's features.
  const std::vector<std::pair<float, glm::vec2>> heads = {
      {0.0f, {-20, 250}}, {90.0f, {255, 100}}, {180.0f, {20, -250}}, {270.0f, {-250, -20}}};
  for (const auto& [yaw, xz] : heads) {
    DriveRun r;
    r.name = "Out" + std::to_string(static_cast<int>(yaw));
    r.start = at + glm::vec3(xz.x, 0.05f, xz.y);
    r.yaw = yaw;
    r.centre = at;
    r.edge = 340.0f;
    runs.push_back(r);
  }
  DriveOut("prefabs/offroad.json", at, runs, 16.0);
}

}  // namespace
