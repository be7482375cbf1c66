// What opaque boxes hide: a mesh counts as hidden only when the line from the eye to every point
// of its bounds meets a box first, and a mesh that shows at all (past an edge, in front, flush
// behind a face, reaching behind the eye) is never hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/backends/sdl_gl/OcclusionGrid.h"

namespace engine::sdl_gl {
namespace {

const glm::vec3 kMin(-0.5f), kMax(0.5f);  // the box primitive's bounds

struct Box {
  glm::vec3 position, scale;
  float yawDegrees = 0;
  glm::mat4 Model() const {
    return glm::scale(glm::rotate(glm::translate(glm::mat4(1), position), glm::radians(yawDegrees),
                                  glm::vec3(0, 1, 0)),
                      scale);
  }
};

struct Case {
  std::string name;
  std::vector<Box> walls;
  Box mesh;
  bool hidden;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Whether the segment from a to b meets the box (its model's unit cube), and where first (0-1).
bool Meets(const glm::mat4& model, glm::vec3 a, glm::vec3 b, float& at) {
  const glm::mat4 inverse = glm::inverse(model);
  const glm::vec3 la(inverse * glm::vec4(a, 1)), lb(inverse * glm::vec4(b, 1));
  float t0 = 0, t1 = 1;
  for (int k = 0; k < 3; ++k) {
    const float d = lb[k] - la[k];
    if (std::abs(d) < 1e-9f) {
      if (la[k] < kMin[k] || la[k] > kMax[k]) return false;
      continue;
    }
    float near = (kMin[k] - la[k]) / d, far = (kMax[k] - la[k]) / d;
    if (near > far) std::swap(near, far);
    t0 = std::max(t0, near);
    t1 = std::min(t1, far);
    if (t0 > t1) return false;
  }
  at = t0;
  return true;
}

class Occlusion : public ::testing::TestWithParam<Case> {
 protected:
  const glm::vec3 eye{0, 0, 0};
  const glm::mat4 viewProjection =
      glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f) *
      glm::lookAt(eye, glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
};

TEST_P(Occlusion, HidesOnlyWhatLiesWhollyBehindTheBoxes) {
  const Case& c = GetParam();
  OcclusionGrid grid;
  grid.Begin(viewProjection, eye);
  for (const Box& wall : c.walls) grid.AddBox(wall.Model(), kMin, kMax);
  const bool hidden = grid.Hidden(c.mesh.Model(), kMin, kMax);
  EXPECT_EQ(hidden, c.hidden);
  if (!hidden) return;
  // Every point of the mesh's bounds lies behind some wall, seen from the eye.
  const glm::mat4 model = c.mesh.Model();
  const int n = 8;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j)
      for (int k = 0; k <= n; ++k) {
        const glm::vec3 p(model * glm::vec4(glm::vec3(i, j, k) / float(n) - 0.5f, 1));
        const bool behind = std::any_of(c.walls.begin(), c.walls.end(), [&](const Box& w) {
          float at = 0;
          return Meets(w.Model(), eye, p, at) && at < 0.999f;
        });
        ASSERT_TRUE(behind) << "a point at " << p.x << ", " << p.y << ", " << p.z << " shows";
      }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, Occlusion,
    ::testing::Values(
        Case{"BehindAWall", {{{0, 0, 6}, {6, 4, 1}}}, {{0, 0, 12}, glm::vec3(1)}, true},
        Case{"PeekingPastItsEdge", {{{0, 0, 6}, {6, 4, 1}}}, {{6.5f, 0, 12}, glm::vec3(1)}, false},
        Case{"AboveIt", {{{0, 0, 6}, {6, 4, 1}}}, {{0, 5, 12}, glm::vec3(1)}, false},
        Case{"InFrontOfIt", {{{0, 0, 6}, {6, 4, 1}}}, {{0, 0, 3}, glm::vec3(1)}, false},
        Case{"FlushBehindItsFace", {{{0, 0, 6}, {6, 4, 1}}}, {{0, 0, 6.005f}, glm::vec3(1)}, false},
        Case{"LargerThanTheWall", {{{0, 0, 6}, {6, 4, 1}}}, {{0, 0, 30}, glm::vec3(40)}, false},
        Case{"AcrossTwoWalls",
             {{{-1.75f, 0, 6}, {4.5f, 4, 1}}, {{1.75f, 0, 6.5f}, {4.5f, 4, 1}}},
             {{0, 0, 14}, {3, 1, 1}},
             true},
        Case{"ThroughTheGapBetweenTwoWalls",
             {{{-2.6f, 0, 6}, {4, 4, 1}}, {{2.6f, 0, 6}, {4, 4, 1}}},
             {{0, 0, 14}, {3, 1, 1}},
             false},
        // A street's wall from behind the eye far ahead, seen at a grazing angle: the part
        // behind the eye is clipped away, the rest still hides the block beyond it.
        Case{"BehindAWallReachingBehindTheEye",
             {{{3.5f, 0, 40}, {1, 10, 120}}},
             {{10, 0, 30}, glm::vec3(1)},
             true},
        Case{"ReachingBehindTheEye", {{{0, 0, 6}, {6, 4, 1}}}, {{0, 0, 8}, {1, 1, 20}}, false},
        Case{"BehindATurnedWall", {{{0, 0, 8}, {6, 4, 1}, 40}}, {{0, 0, 14}, glm::vec3(1)}, true},
        // A mirrored box shows its inner faces, which lie behind the mesh.
        Case{"BehindAMirroredWall", {{{0, 0, 6}, {-6, 4, 1}}}, {{0, 0, 12}, glm::vec3(1)}, false},
        Case{"BehindAFlatWall", {{{0, 0, 6}, {6, 4, 0}}}, {{0, 0, 12}, glm::vec3(1)}, false},
        Case{"NoWalls", {}, {{0, 0, 12}, glm::vec3(1)}, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine::sdl_gl
