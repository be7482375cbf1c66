// The world's content on the real loader: every prefab loads cleanly, the materials and
// animations it names exist, the buses stand on their start markers, the traffic moves, and
// every route of levels/routes.json runs over road surfaces of the loaded world, clear of its
// buildings, lamps, shelters, trees, rocks and fences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "gameplay/ObjectRotation.h"
#include "gameplay/Rotateobject.h"
#include "gameplay/ShaderScript.h"
#include "gameplay/TrafficData.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/traffic/TrafficRoot.h"
#include "platform/vehicle/CarController.h"
#include "support/ContentJson.h"
#include "support/Fixtures.h"
#include "support/World.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const std::string kContent = testing_support::ContentDir();

// Bus footprint about its origin: half width, front and rear overhang from the origin.
constexpr float kBusHalfWidth = 1.25f;
// The origin is not at the bus's middle: the hull reaches 1.2 m further ahead of it than behind.
// Code that places a centred box around the bus must therefore shift it forward, as BusHull does.
constexpr float kBusFront = 6.6f;
constexpr float kBusRear = 5.4f;

using testing_support::ReadContentJson;
using testing_support::Vec3;

std::string Show(const glm::vec3& v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

// Warnings and errors are returned as texts rather than counted, so a test comparing the result
// with an empty vector prints the offending lines when it fails.
std::vector<std::string> Problems(const engine::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.Entries())
    if (line.level != engine::LogLevel::Info) out.push_back(line.text);
  return out;
}

// Visits a parent before its children and does not skip inactive objects, so a visitor that cares
// about activity has to test it itself, as Solids does.
void Walk(engine::Object& o, const std::function<void(engine::Object&)>& visit) {
  visit(o);
  for (engine::Object* c : o.children()) Walk(*c, visit);
}

void WalkAll(engine::Engine& e, const std::function<void(engine::Object&)>& visit) {
  for (engine::Object* root : e.roots()) Walk(*root, visit);
}

// An oriented box in world space.
struct Box {
  // The three axes must be unit length and perpendicular, and half[i] is the extent in metres
  // along axis[i]. Local and Overlap both rely on this, so any scale has to go into half and never
  // stay in the axes.
  glm::vec3 centre{0.0f};
  glm::vec3 axis[3];
  glm::vec3 half{0.0f};
  std::string path;

  // The point in the box's frame, in metres along its unit axes.
  glm::vec3 Local(const glm::vec3& p) const {
    const glm::vec3 d = p - centre;
    return {glm::dot(d, axis[0]), glm::dot(d, axis[1]), glm::dot(d, axis[2])};
  }
  // Radius of the sphere around the centre that reaches the corners, so the whole box lies inside
  // it. Overlap uses it for its early exit.
  float radius() const { return glm::length(half); }
};

// Splits the object's world matrix into directions and lengths: each column gives one axis, and
// its length is the scale along that axis. A column of zero length has no direction, so the scale
// must be non-zero on all three axes.
Box ColliderBox(const engine::Object& o, const engine::BoxCollider& c) {
  const glm::mat4 m = o.transform().localToWorld();
  Box b;
  b.centre = glm::vec3(m * glm::vec4(c.center, 1.0f));
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 a(m[i]);
    b.axis[i] = glm::normalize(a);
    // The collider's size is a full width in local units, hence the halving. A size of 2 under a
    // scale of 3 gives a half extent of 3 m.
    b.half[i] = c.size[i] * glm::length(a) / 2.0f;
  }
  b.path = o.path();
  return b;
}

// Builds an upright box turned only about the vertical: the slope of forward is dropped, so the
// probe stays level on a climbing track. The direction needs some horizontal part, or there is
// nothing to normalise.
Box ProbeBox(const glm::vec3& centre, const glm::vec3& forward, const glm::vec3& half) {
  Box b;
  b.centre = centre;
  b.axis[2] = glm::normalize(glm::vec3(forward.x, 0, forward.z));
  b.axis[1] = {0, 1, 0};
  b.axis[0] = glm::cross(b.axis[1], b.axis[2]);  // +X, right of forward
  b.half = half;
  return b;
}

// Separating-axis test of two oriented boxes.
bool Overlap(const Box& a, const Box& b) {
  // Cheap early exit on the bounding spheres. It cannot reject boxes that touch, since each box
  // lies inside its own sphere, and it spares the axis tests for distant obstacles.
  if (glm::length(a.centre - b.centre) > a.radius() + b.radius()) return false;
  std::vector<glm::vec3> axes(a.axis, a.axis + 3);
  axes.insert(axes.end(), b.axis, b.axis + 3);
  // Two boxes can be apart although no face normal separates them, so the cross products of their
  // edges are tried too, up to nine. Nearly parallel edges give a vector close to zero, whose
  // direction is only rounding noise, and the face normals already cover that case.
  for (const auto& u : a.axis)
    for (const auto& v : b.axis)
      if (glm::length(glm::cross(u, v)) > 1e-4f) axes.push_back(glm::cross(u, v));
  const glm::vec3 d = b.centre - a.centre;
  for (const glm::vec3& l : axes) {
    // ra and rb are the reach of each box from its centre along l. The cross products are not unit
    // length, but that scales the centre distance and both reaches alike, so the comparison still
    // holds.
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += a.half[i] * std::abs(glm::dot(a.axis[i], l));
      rb += b.half[i] * std::abs(glm::dot(b.axis[i], l));
    }
    // One axis with a gap proves the boxes apart. The comparison is strict, so touching counts as
    // overlap: two aligned boxes with half extents of 1 m and centres 2 m apart give 2 > 2, which
    // is false.
    if (std::abs(glm::dot(d, l)) > ra + rb) return false;
  }
  return true;
}

// The solid static boxes of the loaded world, split into drivable surfaces and the rest.
struct Solids {
  std::vector<Box> roads, obstacles;

  // The boxes are copied out when this object is built, so later movement in the world is not
  // followed. Build it after the scene has loaded.
  explicit Solids(engine::Engine& e) {
    WalkAll(e, [&](engine::Object& o) {
      // Triggers, disabled colliders and inactive objects block nothing. Colliders attached to a
      // rigidbody are left out because they can move, and the lists describe only the fixed world.
      auto* c = o.GetComponent<engine::BoxCollider>();
      if (!c || c->isTrigger || !c->enabled() || !o.activeInHierarchy() || c->attachedRigidbody())
        return;
      const Box b = ColliderBox(o, *c);
      // The object's path alone decides its list, so renaming or moving a group in the scene
      // changes what the tests see. The two ground slabs go in neither list: standing on them is
      // not being on the road, yet they do not count as an obstacle either.
      const std::string& p = b.path;
      if (p.starts_with("/Town/Roads/") || p.starts_with("/Offroad/Track/"))
        roads.push_back(b);
      else if (p != "/Town/Ground" && p != "/Offroad/Ground")
        obstacles.push_back(b);
    });
  }

  // Over some road box and within `height` metres of its top face.
  bool OnRoad(const glm::vec3& p, float height = 0.1f) const {
    // The point is tested in each box's own frame, so sloping road pieces work as well as level
    // ones. The 1 mm slack keeps points on a seam from falling between two pieces. Height counts
    // both ways from the top face: with half.y 0.2, a local y of 0.25 is 0.05 m off and passes.
    return std::any_of(roads.begin(), roads.end(), [&](const Box& b) {
      const glm::vec3 l = b.Local(p);
      return std::abs(l.x) <= b.half.x + 1e-3f && std::abs(l.z) <= b.half.z + 1e-3f &&
             std::abs(l.y - b.half.y) <= height;
    });
  }

  // The bus's width at p, across `forward`, is on the road.
  bool WidthOnRoad(const glm::vec3& p, const glm::vec3& forward, float height = 0.1f) const {
    // Samples three points: the middle and both sides, 1.25 m out. Each may lie on a different
    // road box, so a lane made of several pieces passes. The cross product with the vertical keeps
    // the side points at p's height even when forward slopes.
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    return OnRoad(p, height) && OnRoad(p + right * kBusHalfWidth, height) &&
           OnRoad(p - right * kBusHalfWidth, height);
  }

  // The whole bus standing at p facing `forward` is on the road; its ends may be up to 0.6 m
  // off p's height where the track climbs.
  bool BusOnRoad(const glm::vec3& p, const glm::vec3& forward) const {
    // Flattening the direction keeps all nine sample points at the height of p. On a 5% climb the
    // road under the front, 6.6 m ahead, is about 0.33 m higher, which is why the ends get a wider
    // height limit than the middle.
    const glm::vec3 f = glm::normalize(glm::vec3(forward.x, 0, forward.z));
    return WidthOnRoad(p + f * kBusFront, f, 0.6f) && WidthOnRoad(p, f) &&
           WidthOnRoad(p - f * kBusRear, f, 0.6f);
  }

  // The first obstacle the box meets, or "".
  std::string Blocking(const Box& probe) const {
    // Returning the path instead of a bool lets a failed comparison with "" name the object in the
    // way.
    for (const Box& b : obstacles)
      if (Overlap(probe, b)) return b.path;
    return "";
  }
};

// Yaw 0 faces +Z and yaw 90 faces +X, the same convention by which ProbeBox takes axis 2 as
// forward.
glm::vec3 Heading(float yawDegrees) {
  const float r = glm::radians(yawDegrees);
  return {std::sin(r), 0, std::cos(r)};
}

// The bus's hull, above kerb height, standing at p.
Box BusHull(const glm::vec3& p, const glm::vec3& forward) {
  const glm::vec3 f = glm::normalize(glm::vec3(forward.x, 0, forward.z));
  // The centre is moved 0.6 m forward and the half length is 6 m, so the box runs from 5.4 m
  // behind p to 6.6 m ahead. Vertically it covers 0.6 m to 3.2 m above p.
  return ProbeBox(p + f * ((kBusFront - kBusRear) / 2) + glm::vec3(0, 1.9f, 0), f,
                  {kBusHalfWidth, 1.3f, (kBusFront + kBusRear) / 2});
}

// Distance from p to the route's polyline, in the ground plane.
float DistanceToRoute(const std::vector<glm::vec3>& pts, const glm::vec3& p) {
  // A route of fewer than two points has no segment, so this huge start value is what comes back.
  float best = 1e9f;
  for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
    const glm::vec2 a(pts[k].x, pts[k].z), b(pts[k + 1].x, pts[k + 1].z), q(p.x, p.z);
    // t is the nearest place on the segment, clamped so that a point beyond an end measures to
    // that end. For a segment from (0, 0) to (10, 0) and the point (12, 3), t is 1.2, clamped to
    // 1, and the distance is about 3.6. Consecutive points must differ in the plane, or this
    // divides by zero.
    const float t = glm::clamp(glm::dot(q - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    best = std::min(best, glm::length(q - (a + (b - a) * t)));
  }
  return best;
}

// The world preview: both environments and the three buses at their first starts.
class WorldPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    // The content folder must be set before the scene is loaded from it. The fixture is built
    // afresh for each test, so changes one test makes to the world's objects do not reach the
    // next.
    world.UseContent(kContent);
    world.LoadScene("WorldPreview");
  }
  testing_support::World world;
};

TEST(WorldContent, EveryPrefabLoadsOnItsOwnWithoutWarnings) {
  testing_support::World world;
  world.UseContent(kContent);
  std::vector<std::string> prefabs;
  for (const auto& f : fs::directory_iterator(kContent + "/prefabs"))
    if (f.path().extension() == ".json") prefabs.push_back(f.path().filename().string());
  // Directory order is unspecified. Sorting ties each object name to a fixed prefab, so P2 is the
  // third file by name on any machine.
  std::sort(prefabs.begin(), prefabs.end());
  // Guards against a wrong or nearly empty folder, with which the test would pass without loading
  // anything of note.
  ASSERT_GE(prefabs.size(), 5u);
  json scene = {{"scene", "Prefabs"}, {"objects", json::array()}};
  for (std::size_t k = 0; k < prefabs.size(); ++k)
    scene["objects"].push_back({{"prefab", "prefabs/" + prefabs[k]},
                                {"name", "P" + std::to_string(k)},
                                {"transform", {{"position", {3000.0 * k, 0, 0}}}}});
  testing_support::LoadSceneText(world, scene.dump());
  world.Frames(3);
  EXPECT_EQ(Problems(world.log()), std::vector<std::string>{});
}

TEST_F(WorldPreview, LoadsWithoutWarningsAndNamesOnlyDefinedMaterialsAndTextures) {
  world.Frames(3);
  EXPECT_EQ(Problems(world.log()), std::vector<std::string>{});

  const json materials = ReadContentJson("materials.json");
  for (const char* sky : {"SkyNight", "SkyDay"}) {
    ASSERT_TRUE(materials.contains(sky)) << sky;
    EXPECT_EQ(materials[sky]["shader"], "Skybox");
    for (const char* f : {"_TopColorR", "_GroundColorB", "_HorizonBlend", "_Exposure"})
      EXPECT_TRUE(materials[sky]["floats"].contains(f)) << sky << " " << f;
  }
  for (int b = 1; b <= 3; ++b)
    for (int k = 1; k <= 4; ++k)
      EXPECT_TRUE(materials.contains("Bus" + std::to_string(b) + "_Paint" + std::to_string(k)));
  for (const auto& [name, m] : materials.items())
    if (m.contains("mainTexture")) {
      EXPECT_TRUE(fs::exists(kContent + "/textures/" + m["mainTexture"].get<std::string>()))
          << name;
    }

  // Counts the uses of each undefined material and compares once at the end, so a failure lists
  // all the missing names together instead of one per renderer.
  std::map<std::string, int> unknown;
  for (const engine::MeshRenderer* r : engine::MeshRenderer::All()) {
    EXPECT_TRUE(r->IsPrimitive()) << r->gameObject().path();
    if (!materials.contains(r->material)) ++unknown[r->material];
  }
  EXPECT_EQ(unknown, (std::map<std::string, int>{}));
}

TEST_F(WorldPreview, AnimatorsHaveTheStatesTheLevelsPlay) {
  const std::map<std::string, std::vector<std::string>> wanted = {
      {"/Bus_1/Door", {"DoorOpen", "DoorClose"}},
      {"/Passenger1", {"Walk", "Sit", "Idle", "death", "Death"}},
  };
  for (const auto& [path, states] : wanted) {
    engine::Object* o = world.engine().FindPath(path);
    ASSERT_NE(o, nullptr) << path;
    auto* animator = o->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr) << path;
    for (const std::string& s : states) EXPECT_TRUE(animator->HasState(s)) << path << " " << s;
  }
  EXPECT_EQ(Problems(world.log()), std::vector<std::string>{});
}

TEST_F(WorldPreview, BusesStandOnTheirStartMarkersAndTheTrafficDrives) {
  std::vector<std::pair<engine::Object*, glm::vec3>> buses;
  for (const char* path : {"/Bus_1", "/Bus_2", "/Bus_3"}) {
    engine::Object* bus = world.engine().FindPath(path);
    ASSERT_NE(bus, nullptr) << path;
    EXPECT_EQ(bus->tag(), "Player");
    bus->GetComponent<engine::CarController>()->brake = 1;  // the off-road start is on a slope
    buses.emplace_back(bus, bus->transform().position());
  }
  engine::Object* cars = world.engine().FindPath("/Town/Traffic/Cars");
  ASSERT_NE(cars, nullptr);
  ASSERT_GE(cars->childCount(), 4);
  world.Frames(1);  // the traffic places its cars at start-up
  // Taken after the placing frame, otherwise the jump to the lane would count as distance driven.
  // The entries pair with the cars by child index further down.
  std::vector<glm::vec3> carsBefore;
  for (engine::Object* c : cars->children()) carsBefore.push_back(c->transform().position());

  world.RunFor(2.0);
  for (const auto& [bus, start] : buses) {
    const glm::vec3 now = bus->transform().position();
    EXPECT_NEAR(now.y, start.y, 0.15f) << bus->name() << " sank or floats: " << Show(now);
    EXPECT_LT(glm::length(glm::vec2(now.x - start.x, now.z - start.z)), 0.3f) << bus->name();
    // An up.y of 0.99 is a lean of about 8 degrees.
    EXPECT_GT(bus->transform().up().y, 0.99f) << bus->name() << " tilts";
  }
  // The factor 2 is the two seconds run above, so change both together. Movement is measured in a
  // straight line, which is shorter than the path round a bend, hence the loose lower bound: at
  // speed 8 the limits are 11.2 m and 16.8 m.
  const float expected =
      world.engine().FindPath("/Town/Traffic")->GetComponent<engine::TrafficRoot>()->speed * 2.0f;
  for (std::size_t k = 0; k < carsBefore.size(); ++k) {
    const glm::vec3 now = cars->GetChild(static_cast<int>(k)).transform().position();
    const float moved = glm::length(now - carsBefore[k]);
    EXPECT_GT(moved, expected * 0.7f) << "car " << k;
    EXPECT_LT(moved, expected * 1.05f) << "car " << k;
  }
  EXPECT_EQ(Problems(world.log()), std::vector<std::string>{});
}

// The ambient props in the world: every traffic car carries the traffic marker, the bus stop
// signs turn, the wind pump's rotor turns about its hub, and the off-road lake drives the
// water's waves every frame.
TEST_F(WorldPreview, TheSignsAndTheRotorTurnAndTheLakeDrivesTheWater) {
  engine::Object* cars = world.engine().FindPath("/Town/Traffic/Cars");
  ASSERT_NE(cars, nullptr);
  for (engine::Object* car : cars->children())
    EXPECT_NE(car->GetComponent<TrafficData>(), nullptr) << car->name();
  engine::Object* sign = world.engine().FindPath("/Town/Shelters/Shelter0/Sign");
  engine::Object* rotor = world.engine().FindPath("/Offroad/Terrain/WindPump/Rotor");
  ASSERT_NE(sign, nullptr);
  ASSERT_NE(rotor, nullptr);
  ASSERT_NE(sign->GetComponent<Rotateobject>(), nullptr);
  ASSERT_NE(rotor->GetComponent<ObjectRotation>(), nullptr);
  ASSERT_NE(world.engine().FindPath("/Offroad/Terrain/Lake")->GetComponent<ShaderScript>(),
            nullptr);

  world.Frames(1);
  // Overwrites the value on purpose, so the 0.04 read after the next frame shows that it was
  // written again during that frame and is not left over from start-up.
  engine::MaterialLibrary::Get("Water").SetFloat("_Amplitude", 1.0f);
  const glm::quat signBefore = sign->transform().localRotation.get();
  const glm::quat rotorBefore = rotor->transform().localRotation.get();
  world.Frames(1);
  EXPECT_FLOAT_EQ(engine::MaterialLibrary::Get("Water").GetFloat("_Amplitude"), 0.04f);
  // One frame's turn at each one's speed (degrees a second).
  auto turned = [](glm::quat a, glm::quat b) {
    // The dot product of two unit rotations is the cosine of half the angle between them. abs is
    // needed because q and -q are the same rotation, and min keeps rounding above 1 from making
    // acos return NaN. At 60 degrees a second, one frame gives cos 0.5°, so 1 degree.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
  };
  const float frame = 1.0f / 60.0f;
  EXPECT_NEAR(turned(signBefore, sign->transform().localRotation.get()),
              sign->GetComponent<Rotateobject>()->speed * frame, 0.01f);
  EXPECT_NEAR(turned(rotorBefore, rotor->transform().localRotation.get()),
              rotor->GetComponent<ObjectRotation>()->speed * frame, 0.01f);
  // A turn about the local Z axis leaves that axis where it was, so the dot product of its
  // directions before and after stays 1. A turn about another axis would tilt it.
  const glm::vec3 axle = rotor->transform().localRotation.get() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(glm::dot(axle, rotorBefore * glm::vec3(0, 0, 1)), 1.0f, 1e-5) << "about its hub";
  EXPECT_EQ(Problems(world.log()), std::vector<std::string>{});
}

TEST_F(WorldPreview, TrafficLanesLoopOverTheRoads) {
  const Solids solids(world.engine());
  engine::Object* lanes = world.engine().FindPath("/Town/Traffic/Lanes");
  ASSERT_NE(lanes, nullptr);
  ASSERT_GE(lanes->childCount(), 3);
  for (engine::Object* lane : lanes->children()) {
    SCOPED_TRACE(lane->name());
    ASSERT_GE(lane->childCount(), 8);
    for (int k = 0; k < lane->childCount(); ++k) {
      const glm::vec3 p = lane->GetChild(k).transform().position();
      // Looped: after the last waypoint a car heads for the first.
      const glm::vec3 next = lane->GetChild((k + 1) % lane->childCount()).transform().position();
      // The minimum gap also gives WidthOnRoad a usable direction, as it normalises a vector made
      // from next - p.
      EXPECT_GT(glm::length(next - p), 0.5f) << k;
      EXPECT_LE(glm::length(next - p), 10.5f) << k;
      EXPECT_TRUE(solids.WidthOnRoad(p, next - p)) << k << Show(p);
    }
  }
}

TEST_F(WorldPreview, EveryRouteRunsOnTheRoadClearOfObstacles) {
  const Solids solids(world.engine());
  // With an empty obstacle list Blocking would always return "", and every clearance check below
  // would pass for nothing. These minimums make sure the boxes were really collected.
  ASSERT_GT(solids.roads.size(), 50u);
  ASSERT_GT(solids.obstacles.size(), 300u);
  const json routes = ReadContentJson("levels/routes.json");
  ASSERT_EQ(routes["modes"].size(), 3u);

  for (const json& mode : routes["modes"]) {
    const int m = mode["mode"];
    ASSERT_EQ(mode["levels"].size(), 5u);
    for (const json& level : mode["levels"]) {
      const int l = level["level"];
      SCOPED_TRACE("mode " + std::to_string(m) + " level " + std::to_string(l));
      std::vector<glm::vec3> pts;
      for (const json& w : level["waypoints"]) pts.push_back(Vec3(w));
      ASSERT_GE(pts.size(), 20u);

      // Waypoints: close together, each with the bus's width on the road and its hull clear.
      float travelled = 0;
      for (std::size_t k = 0; k < pts.size(); ++k) {
        // The last waypoint has no successor, so it takes the direction of the segment that leads
        // to it. At least 20 points were required above, so k - 1 is valid there.
        const glm::vec3 forward = k + 1 < pts.size() ? pts[k + 1] - pts[k] : pts[k] - pts[k - 1];
        if (k + 1 < pts.size()) {
          const float gap = glm::length(forward);
          EXPECT_GT(gap, 0.5f) << "waypoint " << k;
          EXPECT_LE(gap, 10.5f) << "waypoint " << k;
          travelled += gap;
        }
        EXPECT_TRUE(solids.WidthOnRoad(pts[k], forward)) << "waypoint " << k << Show(pts[k]);
        // Only a 2 m long slice of the bus is tested at each waypoint. The full hull is tested at
        // the start and at the stops.
        const Box probe =
            ProbeBox(pts[k] + glm::vec3(0, 1.9f, 0), forward, {kBusHalfWidth, 1.3f, 1.0f});
        EXPECT_EQ(solids.Blocking(probe), "") << "waypoint " << k << Show(pts[k]);
      }
      EXPECT_NEAR(level["length"].get<float>(), travelled, 0.5f);
      EXPECT_GE(travelled, 300.0f);
      EXPECT_LE(travelled, 900.0f);

      // The start: the first waypoint, the whole bus on the road and clear, facing the route.
      const glm::vec3 start = Vec3(level["start"]["position"]);
      const glm::vec3 facing = Heading(level["start"]["yaw"]);
      EXPECT_LT(glm::length(start - pts[0]), 0.01f);
      EXPECT_TRUE(solids.BusOnRoad(start, facing));
      EXPECT_EQ(solids.Blocking(BusHull(start, facing)), "");
      // Aiming at the third waypoint averages the first two segments, so a small kink right at the
      // start does not matter. The start may be up to 10 degrees off that direction.
      EXPECT_GT(glm::dot(facing, glm::normalize(pts[2] - pts[0])), std::cos(glm::radians(10.0f)));

      // Places: distance and index agree with the waypoints.
      std::vector<float> along{0};
      // along[k] is the distance driven on reaching waypoint k: gaps of 10 m and 8 m give 0, 10,
      // 18.
      for (std::size_t k = 1; k < pts.size(); ++k)
        along.push_back(along.back() + glm::length(pts[k] - pts[k - 1]));
      // A place's index must be the first waypoint at or beyond its distance. With along 0, 10,
      // 18, a distance of 12 needs index 2, and a distance of 0 needs index 0. A failed ASSERT
      // here leaves only this lambda, so the checks after the call still run.
      auto checkPlace = [&](const json& p, const std::string& what) {
        const float d = p["distance"];
        const int i = p["index"];
        EXPECT_GE(d, 0.0f) << what;
        EXPECT_LE(d, travelled) << what;
        ASSERT_GE(i, 0) << what;
        ASSERT_LT(i, static_cast<int>(pts.size())) << what;
        EXPECT_GE(along[i], d - 0.01f) << what;
        if (i > 0) {
          EXPECT_LT(along[i - 1], d) << what;
        }
      };

      // Stops: the bus stands there on the road, clear of the shelter beside it.
      ASSERT_EQ(level.contains("passenger"), l == 4);
      // Filled in the order of the keys below, which is the order of travel. The sorting check and
      // the uses of front and back depend on that: front is the pickup and back is the drop.
      std::vector<float> stopAt;
      for (const char* key : {"pickup", "passenger", "drop"}) {
        if (!level.contains(key)) continue;
        const json& s = level[key];
        checkPlace(s, key);
        const glm::vec3 marker = Vec3(s["position"]);
        const glm::vec3 f = Heading(s["yaw"]);
        EXPECT_TRUE(solids.BusOnRoad(marker, f)) << key;
        EXPECT_EQ(solids.Blocking(BusHull(marker, f)), "") << key;
        EXPECT_LT(DistanceToRoute(pts, marker), 1.0f) << key;
        EXPECT_LT(glm::length(Vec3(s["shelter"]["position"]) - marker), 12.0f) << key;
        EXPECT_EQ(s["waitPoints"].size(), 4u) << key;
        EXPECT_EQ(s["dropPoints"].size(), 4u) << key;
        for (const json& w : s["waitPoints"])
          EXPECT_FALSE(solids.OnRoad(Vec3(w))) << key << " passengers wait on the road";
        stopAt.push_back(s["distance"]);
      }
      EXPECT_TRUE(std::is_sorted(stopAt.begin(), stopAt.end()));
      EXPECT_LE(stopAt.back(), travelled - 15.0f) << "the drop needs a run-out";
      // In this one level the pickup is at the start itself, at distance 0.
      if (m == 3 && l == 2) {
        EXPECT_EQ(level["pickup"]["distance"].get<float>(), 0.0f);
        EXPECT_LT(glm::length(Vec3(level["pickup"]["position"]) - start), 0.01f);
      }

      const json& cps = level["checkpoints"];
      EXPECT_GE(cps.size(), 3u);
      EXPECT_LE(cps.size(), 5u);
      // Below any valid distance, so that a first checkpoint at 0 still passes the strict
      // comparison, which also rules out two checkpoints at the same distance.
      float last = -1;
      for (const json& c : cps) {
        checkPlace(c, "checkpoint");
        EXPECT_GT(c["distance"].get<float>(), last);
        last = c["distance"];
        EXPECT_LT(DistanceToRoute(pts, Vec3(c["position"])), 0.5f);
      }
      for (const char* key : {"gate", "midCutScene"}) {
        checkPlace(level[key], key);
        EXPECT_TRUE(solids.OnRoad(Vec3(level[key]["position"]))) << key;
      }
      EXPECT_GT(level["midCutScene"]["distance"].get<float>(), stopAt.front());
      for (const json& v : level["voices"]) checkPlace(v, "voice");

      // Falling street lights stand beside the route; hurdles lie just off it, on the road.
      EXPECT_GE(level["streetLights"].size(), 1u);
      for (const json& s : level["streetLights"]) {
        checkPlace(s, "street light");
        // DistanceToRoute ignores height and has no sign, so a light may stand on either side of
        // the route.
        const float off = DistanceToRoute(pts, Vec3(s["position"]));
        EXPECT_GT(off, 2.5f);
        EXPECT_LT(off, 5.0f);
        EXPECT_LT(DistanceToRoute(pts, Vec3(s["lanePoint"])), 0.5f);
      }
      EXPECT_EQ(level["hurdles"].size(), 2u);
      for (const json& h : level["hurdles"]) {
        checkPlace(h, "hurdle");
        const glm::vec3 p = Vec3(h["position"]);
        EXPECT_TRUE(solids.OnRoad(p));
        const float off = DistanceToRoute(pts, p);
        // With the bus's half width of 1.25 m, more than 3 m leaves over 1.75 m between its side
        // and the hurdle's position when it drives on the route line.
        EXPECT_GT(off, 3.0f) << "a hurdle in the bus's way";
        EXPECT_LT(off, 8.0f);
        // The stored lateral offset must match the measured distance. That distance is never
        // negative, so lateral has to be stored as a size without a side.
        EXPECT_NEAR(off, h["lateral"].get<float>(), 0.5f);
      }
    }
  }
}

}  // namespace
