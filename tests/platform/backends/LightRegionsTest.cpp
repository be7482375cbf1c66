// A mesh's screen bounds cut into pieces by the lights that reach into them: the pieces cover
// the bounds once, and wherever a light reaches a point of the mesh, the piece that shows the
// point has that light (else the piece would draw it dark).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/backends/sdl_gl/LightRegions.h"

namespace engine::sdl_gl {
namespace {

constexpr glm::ivec2 kSize{640, 360};

struct Lamp {
  glm::vec3 position;
  float range;
  glm::vec3 axis{0};       // a spot light's (0: a point light)
  float cosHalfAngle = 0;  // a spot light's cone

  // What the lighting shader lights: within the range, and for a spot inside its cone.
  bool Reaches(glm::vec3 p) const {
    const glm::vec3 d = p - position;
    if (glm::dot(d, d) >= range * range) return false;
    if (axis == glm::vec3(0)) return true;
    return glm::dot(glm::normalize(d), glm::normalize(axis)) > cosHalfAngle;
  }
};

struct Case {
  std::string name;
  glm::vec3 position, scale;
  float yawDegrees;
  bool box;  // the box primitive's surface, else a solid inside the bounds (a cylinder)
  std::vector<Lamp> lamps;
  bool splits;  // the lamps light only parts of the mesh's pixels: more than one piece
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

const float kCone = std::cos(glm::radians(25.0f));

class Regions : public ::testing::TestWithParam<Case> {
 protected:
  // The camera at the origin looking along +z, 60 degrees of vertical view.
  Regions()
      : viewProjection(glm::perspective(glm::radians(60.0f), 640.0f / 360.0f, 0.1f, 500.0f) *
                       glm::lookAt(eye, glm::vec3(0, 0, 1), glm::vec3(0, 1, 0))) {}

  // The pixel showing world point p, if it shows.
  bool PixelOf(glm::vec3 p, glm::ivec2& pixel) const {
    const glm::vec4 clip = viewProjection * glm::vec4(p, 1);
    if (clip.w <= 0 || glm::any(glm::greaterThan(glm::abs(glm::vec3(clip)), glm::vec3(clip.w))))
      return false;
    pixel = glm::ivec2(glm::floor((glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(kSize)));
    return pixel.x >= 0 && pixel.y >= 0 && pixel.x < kSize.x && pixel.y < kSize.y;
  }

  // Points of the mesh: on the box's faces turned to the eye, or all through its inside.
  std::vector<glm::vec3> Samples(const glm::mat4& model, bool box) const {
    std::vector<glm::vec3> points;
    const int n = 48;
    auto at = [](int i) { return static_cast<float>(i) / n - 0.5f; };
    const glm::vec3 localEye(glm::inverse(model) * glm::vec4(eye, 1));
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j) {
        if (!box) {
          for (int k = 0; k <= n; k += 4)
            points.emplace_back(model * glm::vec4(at(i), at(j), at(k), 1));
          continue;
        }
        for (int axis = 0; axis < 3; ++axis)
          for (const float side : {-0.5f, 0.5f}) {
            if (side > 0 ? localEye[axis] <= side : localEye[axis] >= side) continue;
            glm::vec3 p;
            p[axis] = side;
            p[(axis + 1) % 3] = at(i);
            p[(axis + 2) % 3] = at(j);
            points.emplace_back(model * glm::vec4(p, 1));
          }
      }
    return points;
  }

  const glm::vec3 eye{0, 0, 0};
  const glm::mat4 viewProjection;
};

TEST_P(Regions, PiecesCoverTheMeshOnceAndHoldEveryLightThatReachesTheirPixels) {
  const Case& c = GetParam();
  LightRegions regions;
  regions.Begin(viewProjection, kSize, eye);
  unsigned mask = 0;
  for (std::size_t i = 0; i < c.lamps.size(); ++i) {
    const Lamp& l = c.lamps[i];
    if (l.axis == glm::vec3(0))
      regions.AddPoint(l.position, l.range);
    else
      regions.AddSpot(l.position, l.axis, l.range, l.cosHalfAngle);
    mask |= 1u << i;
  }
  const glm::mat4 model = glm::scale(
      glm::rotate(glm::translate(glm::mat4(1), c.position), glm::radians(c.yawDegrees), {0, 1, 0}),
      c.scale);
  const glm::vec3 lo(-0.5f), hi(0.5f);
  const LightRegions::Rect bounds = regions.Bounds(model, lo, hi);
  const std::vector<LightRegions::Piece> pieces = regions.Split(model, lo, hi, mask, c.box);

  long area = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const LightRegions::Rect& r = pieces[i].rect;
    EXPECT_TRUE(r.x0 >= bounds.x0 && r.y0 >= bounds.y0 && r.x1 <= bounds.x1 && r.y1 <= bounds.y1)
        << "piece " << i << " inside the bounds";
    for (std::size_t j = 0; j < i; ++j) {
      const LightRegions::Rect& q = pieces[j].rect;
      EXPECT_TRUE(r.x1 <= q.x0 || q.x1 <= r.x0 || r.y1 <= q.y0 || q.y1 <= r.y0)
          << "pieces " << j << " and " << i << " overlap";
    }
    area += r.area();
  }
  EXPECT_EQ(area, bounds.area()) << "the pieces cover the bounds";
  EXPECT_EQ(pieces.size() > 1, c.splits);

  int shown = 0;
  unsigned reached = 0;  // the lamps that reach some point of the mesh
  for (const glm::vec3& p : Samples(model, c.box)) {
    glm::ivec2 pixel;
    if (!PixelOf(p, pixel)) continue;
    ++shown;
    const LightRegions::Piece* piece = nullptr;
    for (const LightRegions::Piece& q : pieces)
      if (pixel.x >= q.rect.x0 && pixel.x < q.rect.x1 && pixel.y >= q.rect.y0 &&
          pixel.y < q.rect.y1)
        piece = &q;
    ASSERT_NE(piece, nullptr) << "pixel " << pixel.x << "," << pixel.y << " in no piece";
    for (std::size_t i = 0; i < c.lamps.size(); ++i) {
      if (!c.lamps[i].Reaches(p)) continue;
      reached |= 1u << i;
      ASSERT_TRUE(piece->lights & (1u << i))
          << "lamp " << i << " reaches " << p.x << "," << p.y << "," << p.z << " at pixel "
          << pixel.x << "," << pixel.y;
    }
  }
  EXPECT_GT(shown, 0) << "the case shows the mesh";
  if (pieces.size() == 1) {
    EXPECT_EQ(pieces[0].lights, reached) << "a lamp that misses is left out";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, Regions,
    ::testing::Values(
        // A wall along the view on the right, a small lamp near each end.
        Case{"WallLitAtBothEnds",
             {3, 0, 20},
             {1, 6, 40},
             0,
             true,
             {{{2, 0, 4}, 2}, {{2, 1, 30}, 3}},
             true},
        // The eye stands inside one lamp's range: that lamp may reach anywhere.
        Case{"EyeInsideALampsRange",
             {3, 0, 20},
             {1, 6, 40},
             0,
             true,
             {{{0, 0, 1}, 6}, {{2, 1, 30}, 3}},
             true},
        // A head light along the wall, pointing away from the eye, and one pointing back at it.
        Case{"SpotLights",
             {3, 0, 20},
             {1, 6, 40},
             0,
             true,
             {{{1, 0, 10}, 12, {0, 0, 1}, kCone}, {{1, 0, 30}, 8, {0, 0, -1}, kCone}},
             true},
        // Turned and stretched, reaching behind the eye.
        Case{"TurnedBoxReachingBehindTheEye",
             {1, -2, 5},
             {2, 1, 60},
             30,
             true,
             {{{0, -1, 6}, 2}, {{4, -1, 20}, 3}, {{-3, 2, 2}, 1}},
             true},
        // A floor seen from above it, a grid of lamps.
        Case{"FloorUnderLamps",
             {0, -2, 40},
             {100, 0.001f, 100},
             0,
             true,
             {{{-6, -1, 10}, 4}, {{6, -1, 10}, 4}, {{-6, -1, 30}, 4}, {{6, -1, 30}, 4}},
             true},
        // A solid (not a box's surface) is reached inside its bounds too.
        Case{"SolidInsideItsBounds",
             {0, 0, 12},
             {6, 6, 6},
             0,
             false,
             {{{0, 0, 12}, 2}, {{-3, 3, 9}, 1.5f}},
             true},
        // A lamp whose range ends short of the mesh, and one that covers all of it.
        Case{"LampsMissingOrCoveringTheMesh",
             {0, 0, 12},
             {2, 2, 2},
             0,
             true,
             {{{0, 6, 12}, 2}, {{0, 0, 12}, 20}},
             false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine::sdl_gl
