#include "platform/backends/sdl_gl/OcclusionGrid.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl_gl {
namespace {

// A cell corner counts as inside a face only this far (in normalised device coordinates, about
// a tenth of a pixel at 1280 wide) within each edge: more than the renderer moves an edge when
// it snaps vertices to its sub-pixel grid.
constexpr float kEdgeMargin = 1e-4f;
// A mesh's screen bounds are widened by this much (NDC) for the same reason.
constexpr float kBoundsMargin = 1e-3f;
// A mesh is hidden only when it lies this much farther (a share of the distance) than the faces
// before it: well above the depth buffer's steps and the rounding of the interpolated depth.
constexpr float kDepthMargin = 2e-3f;

float CellX(float ndc) {
  return (ndc + 1.0f) * 0.5f * OcclusionGrid::kColumns;
}
float CellY(float ndc) {
  return (ndc + 1.0f) * 0.5f * OcclusionGrid::kRows;
}

// The part of polygon in front of the clip-space plane dot(plane, p) >= 0 (Sutherland-Hodgman).
void ClipTo(const std::vector<glm::vec4>& polygon, const glm::vec4& plane,
            std::vector<glm::vec4>& out) {
  out.clear();
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec4& a = polygon[i];
    const glm::vec4& b = polygon[(i + 1) % polygon.size()];
    const float da = glm::dot(plane, a), db = glm::dot(plane, b);
    if (da >= 0) out.push_back(a);
    if ((da >= 0) != (db >= 0)) out.push_back(a + (b - a) * (da / (da - db)));
  }
}

}  // namespace

void OcclusionGrid::Begin(const glm::mat4& viewProjection, glm::vec3 eye) {
  viewProjection_ = viewProjection;
  eye_ = eye;
  any_ = false;
  far_.assign(static_cast<std::size_t>(kColumns * kRows), INFINITY);
}

void OcclusionGrid::AddBox(const glm::mat4& model, glm::vec3 boundsMin, glm::vec3 boundsMax) {
  const glm::mat3 axes(model);
  // A mirrored box shows its inner faces (the outward ones wind the other way and are culled);
  // a flat one hides nothing.
  if (glm::determinant(axes) <= 0) return;
  const glm::vec3 size = boundsMax - boundsMin;
  const glm::vec3 edges[3] = {axes[0] * size.x, axes[1] * size.y, axes[2] * size.z};
  const glm::vec3 origin(model * glm::vec4(boundsMin, 1.0f));
  for (int k = 0; k < 3; ++k) {
    const glm::vec3& u = edges[(k + 1) % 3];
    const glm::vec3& v = edges[(k + 2) % 3];
    const glm::vec3 normal = glm::cross(u, v);  // toward edges[k] (the box is not mirrored)
    for (const bool far : {false, true}) {
      const glm::vec3 corner = far ? origin + edges[k] : origin;
      const glm::vec3 outward = far ? normal : -normal;
      if (glm::dot(outward, eye_ - (corner + 0.5f * (u + v))) <= 0) continue;  // turned away
      AddFace(viewProjection_ * glm::vec4(corner, 1.0f), viewProjection_ * glm::vec4(u, 0.0f),
              viewProjection_ * glm::vec4(v, 0.0f));
    }
  }
}

void OcclusionGrid::AddFace(const glm::vec4& origin, const glm::vec4& u, const glm::vec4& v) {
  // On the face's plane 1 / w is affine in the screen's coordinates: (x, y, w) = M (s, t, 1) for
  // the point origin + s u + t v, so (s, t, 1) / w = M^-1 (x / w, y / w, 1).
  const glm::mat3 m(glm::vec3(u.x, u.y, u.w), glm::vec3(v.x, v.y, v.w),
                    glm::vec3(origin.x, origin.y, origin.w));
  if (std::abs(glm::determinant(m)) < 1e-12f) return;  // seen edge on
  const glm::mat3 inverse = glm::inverse(m);
  const glm::vec3 inverseW(inverse[0][2], inverse[1][2], inverse[2][2]);

  // What the renderer draws of the face: the part between the near and far planes.
  polygon_ = {origin, origin + u, origin + u + v, origin + v};
  ClipTo(polygon_, {0, 0, 1, 1}, clipped_);
  ClipTo(clipped_, {0, 0, -1, 1}, polygon_);
  if (polygon_.size() < 3) return;
  std::vector<glm::vec2>& points = points_;
  points.clear();
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  float area = 0;
  for (const glm::vec4& p : polygon_) {
    points.emplace_back(glm::vec2(p) / p.w);
    lo = glm::min(lo, points.back());
    hi = glm::max(hi, points.back());
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    const glm::vec2 &a = points[i], &b = points[(i + 1) % points.size()];
    area += a.x * b.y - a.y * b.x;
  }
  if (std::abs(area) < 1e-8f) return;
  const float winding = area > 0 ? 1.0f : -1.0f;

  // The cell corners within the face's bounds, and which of them lie inside it.
  const int x0 = std::clamp(static_cast<int>(std::ceil(CellX(lo.x))), 0, kColumns);
  const int x1 = std::clamp(static_cast<int>(std::floor(CellX(hi.x))), 0, kColumns);
  const int y0 = std::clamp(static_cast<int>(std::ceil(CellY(lo.y))), 0, kRows);
  const int y1 = std::clamp(static_cast<int>(std::floor(CellY(hi.y))), 0, kRows);
  if (x1 <= x0 || y1 <= y0) return;  // no cell wholly within the bounds
  const int stride = x1 - x0 + 1;
  inside_.assign(static_cast<std::size_t>(stride * (y1 - y0 + 1)), 0);
  auto ndc = [](int corner, int cells) { return 2.0f * static_cast<float>(corner) / cells - 1; };
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const glm::vec2 q(ndc(x, kColumns), ndc(y, kRows));
      bool in = true;
      for (std::size_t i = 0; i < points.size() && in; ++i) {
        const glm::vec2 &a = points[i], &b = points[(i + 1) % points.size()];
        const glm::vec2 edge = b - a;
        const float side = winding * (edge.x * (q.y - a.y) - edge.y * (q.x - a.x));
        in = side >= kEdgeMargin * glm::length(edge);
      }
      inside_[static_cast<std::size_t>((y - y0) * stride + (x - x0))] = in;
    }
  // A cell whose four corners lie inside lies inside (the face is convex); its farthest point
  // is at a corner (1 / w is affine there).
  auto at = [&](int x, int y) {
    return inside_[static_cast<std::size_t>((y - y0) * stride + (x - x0))];
  };
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (!at(x, y) || !at(x + 1, y) || !at(x, y + 1) || !at(x + 1, y + 1)) continue;
      float nearest = INFINITY;  // the least 1 / w
      for (const int cx : {x, x + 1})
        for (const int cy : {y, y + 1})
          nearest = std::min(
              nearest, glm::dot(inverseW, glm::vec3(ndc(cx, kColumns), ndc(cy, kRows), 1.0f)));
      float& cell = far_[static_cast<std::size_t>(y * kColumns + x)];
      cell = std::min(cell, 1.0f / nearest);
      any_ = true;
    }
}

bool OcclusionGrid::Hidden(const glm::mat4& model, glm::vec3 boundsMin, glm::vec3 boundsMax) const {
  if (!any_) return false;
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  float nearest = INFINITY;
  for (int i = 0; i < 8; ++i) {
    const glm::vec4 clip =
        viewProjection_ *
        (model * glm::vec4(i & 1 ? boundsMax.x : boundsMin.x, i & 2 ? boundsMax.y : boundsMin.y,
                           i & 4 ? boundsMax.z : boundsMin.z, 1.0f));
    if (clip.w <= 1e-5f) return false;  // reaches behind the eye
    const glm::vec2 p = glm::vec2(clip) / clip.w;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    nearest = std::min(nearest, clip.w);
  }
  lo -= kBoundsMargin;
  hi += kBoundsMargin;
  if (hi.x < -1 || hi.y < -1 || lo.x > 1 || lo.y > 1) return false;  // off the screen
  const int x0 = std::clamp(static_cast<int>(std::floor(CellX(lo.x))), 0, kColumns - 1);
  const int x1 = std::clamp(static_cast<int>(std::floor(CellX(hi.x))), 0, kColumns - 1);
  const int y0 = std::clamp(static_cast<int>(std::floor(CellY(lo.y))), 0, kRows - 1);
  const int y1 = std::clamp(static_cast<int>(std::floor(CellY(hi.y))), 0, kRows - 1);
  const float limit = nearest / (1.0f + kDepthMargin);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (!(far_[static_cast<std::size_t>(y * kColumns + x)] < limit)) return false;
  return true;
}

}  // namespace engine::sdl_gl
