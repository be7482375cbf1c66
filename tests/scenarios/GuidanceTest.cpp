// The player's guidance on the real gameplay scene through the real frame loop: the autopilot
// drives mode 1 level 1 and, while it drives, the arrow turns toward the route's next target,
// the target's mark sits on the target's projection, the distance is the distance, the minimap
// marks the bus where it is and the next stop where it is, and the "back to the route" hint
// shows only while the bus is far from the route. Then the bus is turned and moved by hand:
// the arrow turns toward a target left of the view, the hint shows far from the route, and the
// next target moves on as targets are used (a stop only once it is used).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/LevelPilot.h"
#include "platform/app/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPolyline.h"
#include "route/Bus_ContollerScript.h"
#include "route/GuidanceHud.h"
#include "route/RouteGuide.h"
#include "scenarios/GameScene.h"
#include "support/World.h"

namespace {

using engine::Object;

constexpr const char* kGuidance = "/Canvas/ControlBtns/Guidance";

struct Guidance : testing::Test {
  testing_support::World world;
  Object& At(const std::string& path) { return world.At(path); }
  GuidanceHud& hud() { return At(kGuidance).RequireComponent<GuidanceHud>(); }
  RouteGuide& guide() { return At("/Levels/Outdoor/Level1").RequireComponent<RouteGuide>(); }
  Object& bus() { return *Bus_ContollerScript::Instance->Player; }
  // Mode 1 level 1, the autopilot playing until the player drives: the guidance shows with the
  // driving controls.
  void StartDriving() {
    scenarios::LoadLevel(world, 1, 1);
    pilot = std::make_unique<LevelPilot>(world.engine());
    for (int i = 0; i < 60 * 60 && !At(kGuidance).activeInHierarchy(); ++i) Step();
    ASSERT_TRUE(At(kGuidance).activeInHierarchy()) << "the driving controls never showed";
  }
  void Step() {
    world.Frames(1);
    pilot->Step();
  }
  std::unique_ptr<LevelPilot> pilot;
  glm::vec2 Centre(const std::string& path) {
    const auto r = engine::UiLayout::ScreenRect(At(path), engine::Screen::size());
    EXPECT_TRUE(r) << path;
    return r ? r->center() : glm::vec2(-1.0f);
  }
};

// Where a world point shows on the screen, from the camera's own matrices.
bool OnScreen(const engine::Camera& camera, glm::vec3 p, glm::vec2& at) {
  const glm::vec2 screen = engine::Screen::size();
  const glm::vec4 clip =
      camera.ProjectionMatrix(screen.x / screen.y) * camera.ViewMatrix() * glm::vec4(p, 1.0f);
  if (clip.w <= 0.0f) return false;
  at = (glm::vec2(clip.x, clip.y) / clip.w * 0.5f + 0.5f) * screen;
  return at.x >= 0 && at.y >= 0 && at.x <= screen.x && at.y <= screen.y;
}

TEST_F(Guidance, TheArrowMarkerAndMinimapFollowTheRouteWhileTheAutopilotDrives) {
  StartDriving();
  Step();
  ASSERT_NE(guide().NextTarget(), nullptr);
  EXPECT_EQ(guide().NextTarget()->name(), "CheckPoint0") << "the route's first target";

  int markerChecks = 0, arrowChecks = 0;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    Step();
    if (!At(kGuidance).activeInHierarchy()) continue;
    Object* target = guide().NextTarget();
    if (!target) break;
    if (frame % 15) continue;
    const engine::Camera& camera = *engine::Camera::Active();
    const glm::vec3 at = target->transform().position();
    const auto& arrow = hud().arrow->gameObject();
    ASSERT_TRUE(arrow.activeInHierarchy());

    // The distance under the arrow.
    const glm::vec3 d = at - bus().transform().position();
    EXPECT_EQ(hud().distance->text,
              std::to_string(static_cast<int>(std::lround(std::hypot(d.x, d.z)))) + " m");

    // The mark over the target sits where the target shows.
    glm::vec2 projected;
    if (OnScreen(camera, at + glm::vec3(0, hud().markerHeight, 0), projected)) {
      ASSERT_TRUE(hud().marker->activeInHierarchy()) << target->name() << " is on the screen";
      const glm::vec2 mark = Centre(std::string(kGuidance) + "/TargetMarker");
      EXPECT_NEAR(mark.x, projected.x, 1.5f) << target->name();
      EXPECT_NEAR(mark.y, projected.y, 1.5f) << target->name();
      ++markerChecks;
    } else {
      EXPECT_FALSE(hud().marker->activeInHierarchy()) << target->name() << " is off the screen";
    }
    // The arrow points along the ground direction from the view to the target.
    const glm::vec3 f = camera.transform().forward();
    const glm::vec3 to = at - camera.transform().position();
    const float want = glm::degrees(std::atan2(f.x * to.z - f.z * to.x, f.x * to.x + f.z * to.z));
    EXPECT_NEAR(hud().arrow->rotation, want, 0.5f) << target->name();

    // The minimap marks the bus and the next stop where they are, the bus turned to its heading.
    const GuidanceHud::MapArea& town = hud().maps[0];
    ASSERT_TRUE(town.environment->activeInHierarchy());
    const auto map = engine::UiLayout::ScreenRect(At(std::string(kGuidance) + "/Minimap/Map"),
                                                  engine::Screen::size());
    ASSERT_TRUE(map);
    const auto onMap = [&](glm::vec3 p) {
      return map->min + (glm::vec2(p.x, p.z) - town.min) / (town.max - town.min) * map->size();
    };
    const glm::vec2 busMark = Centre(std::string(kGuidance) + "/Minimap/Map/Bus");
    const glm::vec2 busWant = onMap(bus().transform().position());
    EXPECT_NEAR(busMark.x, busWant.x, 0.5f);
    EXPECT_NEAR(busMark.y, busWant.y, 0.5f);
    const glm::vec3 h = bus().transform().forward();
    EXPECT_NEAR(hud().mapBus->rotation, glm::degrees(std::atan2(-h.x, h.z)), 0.5f);
    if (Object* stop = guide().NextStop()) {
      const glm::vec2 stopMark = Centre(std::string(kGuidance) + "/Minimap/Map/NextStop");
      const glm::vec2 stopWant = onMap(stop->transform().position());
      EXPECT_NEAR(stopMark.x, stopWant.x, 0.5f);
      EXPECT_NEAR(stopMark.y, stopWant.y, 0.5f);
    }
    // The autopilot keeps to the route.
    EXPECT_FALSE(hud().hint->activeInHierarchy()) << "off the route by " << guide().offRoute();
  }
  EXPECT_GT(markerChecks, 5);

  // The bus turned 40 degrees to the right: the target ahead on the road now shows left of the
  // middle, and the arrow turns left toward it.
  const glm::vec3 onRoute = bus().transform().position();
  const glm::quat turn = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0));
  bus().transform().SetRotation(turn * bus().transform().rotation());
  for (int frame = 0; frame < 40; ++frame) {
    world.Frames(1);
    glm::vec2 projected;
    Object* target = guide().NextTarget();
    ASSERT_NE(target, nullptr);
    if (!OnScreen(*engine::Camera::Active(),
                  target->transform().position() + glm::vec3(0, hud().markerHeight, 0), projected))
      continue;
    const float off = projected.x - engine::Screen::size().x / 2;
    if (std::abs(off) < 60.0f) continue;
    EXPECT_EQ(hud().arrow->rotation > 0, off < 0)
        << target->name() << " at x offset " << off << ", arrow " << hud().arrow->rotation;
    ++arrowChecks;
  }
  EXPECT_GT(arrowChecks, 0);
  bus().transform().SetRotation(glm::inverse(turn) * bus().transform().rotation());
  bus().transform().SetPosition(onRoute);
  world.Frames(1);

  // The next target moves on as each is passed (a checkpoint once used); a stop stays the
  // target until it is used; the hint shows beyond the off-route distance.
  RouteGuide& g = guide();
  ASSERT_GE(g.targets.size(), 4);
  const auto targetNamed = [&](const std::string& name) -> Object* {
    for (const auto& t : g.targets.items())
      if (t->name() == name) return t.get();
    return nullptr;
  };
  Object* pickup = targetNamed("Pickup");
  ASSERT_NE(pickup, nullptr);

  // Checkpoints used: the next target is the first one left.
  for (const auto& t : g.targets.items()) {
    if (t.get() == pickup) break;
    t->SetActive(false);
  }
  world.Frames(1);
  EXPECT_EQ(g.NextTarget(), pickup);
  EXPECT_EQ(g.NextStop(), pickup);

  // Off the route: the hint shows; the stop stays the target.
  bus().transform().SetPosition(onRoute + glm::vec3(60, 0, 0));
  world.Frames(1);
  EXPECT_GT(g.offRoute(), hud().offRouteDistance);
  EXPECT_TRUE(hud().hint->activeInHierarchy());
  EXPECT_EQ(g.NextTarget(), pickup);
  bus().transform().SetPosition(onRoute);
  world.Frames(1);
  EXPECT_LT(g.offRoute(), hud().offRouteDistance);
  EXPECT_FALSE(hud().hint->activeInHierarchy());

  // The stop used: the next target is the one after it.
  pickup->SetActive(false);
  world.Frames(1);
  EXPECT_NE(g.NextTarget(), pickup);
  EXPECT_NE(g.NextStop(), pickup);
}

// The minimap's route is, every frame, the route still ahead placed on the map (the bus's
// nearest point on the line, then the line's points after its segment), bit for bit as placing
// it from scratch gives: while the autopilot drives on through the segments, when the bus is
// set down further back on the route, when the other environment's map takes over and back, and
// when another level's guide takes over, each from the frame it happens in.
TEST_F(Guidance, TheMinimapRouteIsTheRouteStillAheadFromTheFrameAnythingChanges) {
  StartDriving();

  const auto expectRoute = [&](const RouteGuide& g, const GuidanceHud::MapArea& area,
                               const std::string& when) {
    const auto onMap = [&](glm::vec3 p) {
      return glm::clamp((glm::vec2(p.x, p.z) - area.min) / (area.max - area.min), glm::vec2(0.0f),
                        glm::vec2(1.0f));
    };
    std::vector<glm::vec2> want{onMap(g.nearest())};
    for (std::size_t i = g.segment() + 1; i < g.line().size(); ++i)
      want.push_back(onMap(g.line()[i]));
    ASSERT_EQ(hud().mapRoute->points, want) << when;
  };
  const GuidanceHud::MapArea& town = hud().maps[0];
  const GuidanceHud::MapArea& offroad = hud().maps[1];

  std::size_t segments = 0, last = guide().segment();
  for (int frame = 0; frame < 60 * 8; ++frame) {  // before the first stop
    Step();
    if (!At(kGuidance).activeInHierarchy()) continue;
    expectRoute(guide(), town, "driving, frame " + std::to_string(frame));
    if (guide().segment() != last) ++segments;
    last = guide().segment();
  }
  EXPECT_GE(segments, 3) << "the bus drove through segments";
  ASSERT_TRUE(At(kGuidance).activeInHierarchy());

  // Set down back at the route's second point: the route from there.
  const std::size_t far = guide().segment();
  ASSERT_GT(far, 2u);
  bus().transform().SetPosition(guide().line()[1]);
  world.Frames(1);
  EXPECT_LT(guide().segment(), far);
  expectRoute(guide(), town, "set down further back");

  // The other environment's map, then the town's again.
  town.environment->SetActive(false);
  offroad.environment->SetActive(true);
  world.Frames(1);
  expectRoute(guide(), offroad, "on the other map");
  offroad.environment->SetActive(false);
  town.environment->SetActive(true);
  world.Frames(1);
  expectRoute(guide(), town, "on the town's map again");

  // Another guide takes over in one frame (on the line of level 2's waypoints), then this one
  // again.
  auto& other = world.Create("OtherGuide").AddComponent<RouteGuide>();
  for (const auto& w : hud().guides[1]->waypoints.items()) other.waypoints.push_back(w);
  hud().guides.push_back(&other);
  guide().SetEnabled(false);
  world.Frames(1);
  ASSERT_TRUE(At(kGuidance).activeInHierarchy());
  ASSERT_GT(other.line().size(), 2u);
  expectRoute(other, town, "another guide");
  guide().SetEnabled(true);
  world.Frames(1);
  expectRoute(guide(), town, "this guide again");
}

}  // namespace
