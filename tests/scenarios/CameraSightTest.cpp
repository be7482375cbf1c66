// Cameras that see: every cut-scene, boarding and alighting camera of the gameplay scene, from
// the start to the end of its move, has a clear line of sight to what it shows (the bus at the
// level's start; the bus stopped at the mid-route cut scene; the door and the people at every
// stop) past the solid colliders of the loaded world, and has its subject in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "support/World.h"

namespace {

using nlohmann::json;

const std::string kContent = std::string(BUSGAME_SOURCE_DIR) + "/content";

json ReadJson(const std::string& relative) {
  std::ifstream in(kContent + "/" + relative);
  EXPECT_TRUE(in) << relative;
  return json::parse(in);
}

glm::vec3 Vec(const json& j) {
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

glm::mat4 Local(const glm::vec3& position, const glm::vec3& euler, const glm::vec3& scale) {
  return glm::translate(glm::mat4(1), position) * glm::mat4_cast(engine::EulerDegrees(euler)) *
         glm::scale(glm::mat4(1), scale);
}

// A bus standing at a marker: its origin there, turned by the marker's yaw.
glm::mat4 BusAt(const json& place) {
  return Local(Vec(place["position"]), {0, place["yaw"].get<float>(), 0}, glm::vec3(1));
}

glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) {
  return glm::vec3(m * glm::vec4(p, 1));
}

// An oriented box: the segment test in its own frame (slabs).
struct Box {
  glm::vec3 centre{0}, axis[3], half{0};
  std::string path;

  bool Hits(const glm::vec3& p, const glm::vec3& q) const {
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
      const float o = glm::dot(p - centre, axis[i]);
      const float d = glm::dot(q - p, axis[i]);
      if (std::abs(d) < 1e-7f) {
        if (std::abs(o) > half[i]) return false;
        continue;
      }
      float lo = (-half[i] - o) / d, hi = (half[i] - o) / d;
      if (lo > hi) std::swap(lo, hi);
      t0 = std::max(t0, lo);
      t1 = std::min(t1, hi);
      if (t0 > t1) return false;
    }
    return true;
  }
};

Box BoxOf(const glm::mat4& m, const glm::vec3& size, const glm::vec3& center) {
  Box b;
  b.centre = Apply(m, center);
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 a(m[i]);
    b.axis[i] = glm::normalize(a);
    b.half[i] = size[i] * glm::length(a) / 2.0f;
  }
  return b;
}

void Walk(engine::Object& o, const std::function<void(engine::Object&)>& visit) {
  visit(o);
  for (engine::Object* c : o.children()) Walk(*c, visit);
}

// The solid boxes of both environments as the game loads them (the world preview places them
// where the gameplay scene does), without the ground under everything.
std::vector<Box> WorldSolids(testing_support::World& world) {
  std::vector<Box> out;
  for (engine::Object* root : world.engine().roots())
    Walk(*root, [&](engine::Object& o) {
      auto* c = o.GetComponent<engine::BoxCollider>();
      if (!c || c->isTrigger || !c->enabled() || !o.activeInHierarchy() || c->attachedRigidbody())
        return;
      if (o.name() == "Ground") return;
      Box b = BoxOf(o.transform().localToWorld(), c->size, c->center);
      b.path = o.path();
      out.push_back(b);
    });
  return out;
}

// One camera of the gameplay scene: its parent's world matrix as the file places it, and the
// local start and end poses of its move.
struct SceneCamera {
  std::string path;
  glm::mat4 parent{1};
  glm::vec3 from{0}, to{0}, fromEuler{0}, toEuler{0};
};

std::vector<SceneCamera> Cameras(const json& scene) {
  std::vector<SceneCamera> out;
  std::function<void(const json&, const std::string&, const glm::mat4&)> walk =
      [&](const json& o, const std::string& path, const glm::mat4& parent) {
        const std::string here = path + "/" + o["name"].get<std::string>();
        const json t = o.value("transform", json::object());
        const glm::mat4 m =
            parent * Local(t.contains("position") ? Vec(t["position"]) : glm::vec3(0),
                           t.contains("rotation") ? Vec(t["rotation"]) : glm::vec3(0),
                           t.contains("scale") ? Vec(t["scale"]) : glm::vec3(1));
        bool camera = false;
        json states;
        for (const json& c : o.value("components", json::array())) {
          if (c["type"] == "Camera") camera = true;
          // Inline states (the cameras') are JSON text; others name a file.
          if (c["type"] == "Animator" && c["fields"]["states"].get<std::string>().starts_with("["))
            states = json::parse(c["fields"]["states"].get<std::string>());
        }
        if (camera && !states.empty()) {
          SceneCamera cam;
          cam.path = here;
          cam.parent = parent;
          for (const json& track : states[0]["tracks"]) {
            const json& keys = track["keys"];
            if (track["property"] == "localPosition") {
              cam.from = Vec(keys.front()[1]);
              cam.to = Vec(keys.back()[1]);
            } else if (track["property"] == "localRotation") {
              cam.fromEuler = Vec(keys.front()[1]);
              cam.toEuler = Vec(keys.back()[1]);
            }
          }
          out.push_back(cam);
        }
        for (const json& c : o.value("children", json::array())) walk(c, here, m);
      };
  for (const json& o : scene["objects"]) walk(o, "", glm::mat4(1));
  return out;
}

// What a camera shows, seen from one placement of its parent: world points that must be in
// view and in sight, and whether the bus's own hull may hide them.
struct Subject {
  std::string what;
  glm::mat4 parent{1};
  std::vector<glm::vec3> points;
  glm::mat4 bus{0};  // all zero: no bus hull between
};

// The bus's points a cut scene shows, in its own space: nose, tail and roof.
const std::vector<glm::vec3> kBusPoints = {{0, 1.5f, 5.8f}, {0, 1.5f, -4.4f}, {0, 2.9f, 0.6f}};
// The door, just outside the hull on the bus's right.
const std::vector<glm::vec3> kDoor = {{1.5f, 1.2f, 4.4f}, {1.5f, 2.4f, 4.4f}};

// Every problem of one camera move against its subject: a collider across a line of sight,
// a subject point out of view.
std::vector<std::string> Problems(const SceneCamera& cam, const Subject& s,
                                  const std::vector<Box>& solids) {
  std::vector<std::string> out;
  Box hull = BoxOf(s.bus, {2.5f, 2.8f, 12.0f}, {0, 1.9f, 0.6f});
  const bool withHull = s.bus[3][3] != 0;
  for (int k = 0; k <= 4; ++k) {
    const float t = static_cast<float>(k) / 4;
    const glm::mat4 pose = s.parent * Local(glm::mix(cam.from, cam.to, t),
                                            glm::mix(cam.fromEuler, cam.toEuler, t), glm::vec3(1));
    const glm::vec3 eye = Apply(pose, glm::vec3(0));
    for (const glm::vec3& p : s.points) {
      std::ostringstream at;
      at << s.what << " at " << t << " of the move, point (" << p.x << ", " << p.y << ", " << p.z
         << ")";
      // In the picture: the cameras see 55 degrees high, on a 16:9 screen.
      const glm::vec3 v = Apply(glm::inverse(pose), p);
      if (v.z <= 0 || std::abs(v.y) > v.z * std::tan(glm::radians(27.5f)) ||
          std::abs(v.x) > v.z * std::tan(glm::radians(27.5f)) * 16.0f / 9.0f)
        out.push_back(at.str() + ": out of the picture");
      if (withHull && hull.Hits(eye, p)) out.push_back(at.str() + ": behind the bus");
      for (const Box& b : solids)
        if (b.Hits(eye, p)) {
          out.push_back(at.str() + ": " + b.path + " in the way");
          break;
        }
    }
  }
  return out;
}

class CameraSight : public ::testing::Test {
 protected:
  void SetUp() override {
    world.UseContent(kContent);
    world.LoadScene("WorldPreview");
    solids = WorldSolids(world);
    cameras = Cameras(ReadJson("scenes/Bus_GameScene.json"));
    const json routes = ReadJson("levels/routes.json");
    for (const json& mode : routes["modes"])
      for (const json& level : mode["levels"])
        levels[mode["name"].get<std::string>() + "/Level" +
               std::to_string(level["level"].get<int>())] = level;
  }

  testing_support::World world;
  std::vector<Box> solids;
  std::vector<SceneCamera> cameras;
  std::map<std::string, json> levels;  // "Outdoor/Level1" -> its route
};

TEST_F(CameraSight, EveryCutSceneCameraSeesTheBus) {
  ASSERT_GT(solids.size(), 1000u);
  int checked = 0;
  for (const SceneCamera& cam : cameras) {
    if (!cam.path.starts_with("/Levels/") || cam.path.find("/Shot") == std::string::npos) continue;
    SCOPED_TRACE(cam.path);
    Subject s;
    s.parent = cam.parent;
    // /Levels/Outdoor/Level1/CutScenes/Shot0: the parent stands on the start marker with the
    // bus; a mid-route shot's parent is its volume, where the bus's nose stops.
    const bool mid = cam.path.find("/MidCutScene/") != std::string::npos;
    s.what = mid ? "the bus at the mid-route cut scene" : "the bus at the start";
    for (glm::vec3 p : kBusPoints) {
      if (mid) p.z -= 7.0f;
      s.points.push_back(Apply(cam.parent, p));
    }
    EXPECT_EQ(Problems(cam, s, solids), std::vector<std::string>{});
    ++checked;
  }
  EXPECT_GE(checked, 30);
}

TEST_F(CameraSight, BoardingAndAlightingCamerasSeeTheDoorAndThePeopleAtEveryStop) {
  int checked = 0;
  for (const SceneCamera& cam : cameras) {
    const bool boarding = cam.path.ends_with("/PassengerCam");
    if (!boarding && !cam.path.ends_with("/PassengerCam2")) continue;
    SCOPED_TRACE(cam.path);
    for (const auto& [name, level] : levels)
      for (const char* key : {"pickup", "passenger", "drop"}) {
        if (!level.contains(key) || (std::string(key) == "drop") == boarding) continue;
        Subject s;
        s.what = name + " " + key;
        s.parent = s.bus = BusAt(level[key]);
        for (const glm::vec3& d : kDoor) s.points.push_back(Apply(s.bus, d));
        for (const json& p : level[key][boarding ? "waitPoints" : "dropPoints"])
          s.points.push_back(Vec(p) + glm::vec3(0, 1.0f, 0));
        EXPECT_EQ(Problems(cam, s, solids), std::vector<std::string>{});
        ++checked;
      }
  }
  EXPECT_GE(checked, 4 * 33);  // three buses and the farm bus, every stop
}

}  // namespace
