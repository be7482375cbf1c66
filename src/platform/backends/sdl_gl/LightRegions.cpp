#include "platform/backends/sdl_gl/LightRegions.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine::sdl_gl {
namespace {

LightRegions::Rect Intersection(const LightRegions::Rect& a, const LightRegions::Rect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

void SortedUnique(std::vector<int>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

void LightRegions::Begin(const glm::mat4& viewProjection, glm::ivec2 size, glm::vec3 eye) {
  viewProjection_ = viewProjection;
  size_ = size;
  eye_ = eye;
  lights_.clear();
}

LightRegions::Rect LightRegions::BoundsOf(const glm::vec3* points, int count) const {
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  for (int i = 0; i < count; ++i) {
    const glm::vec4 clip = viewProjection_ * glm::vec4(points[i], 1.0f);
    // Behind the eye (or on its plane) the projection turns over: assume the whole screen.
    if (clip.w <= 1e-5f) return {0, 0, size_.x, size_.y};
    const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(size_);
    lo = glm::min(lo, pixel);
    hi = glm::max(hi, pixel);
  }
  // A fragment's pixel centre lies in the projection of the surface point it shades; a pixel of
  // margin covers the rounding of both. The edges go out to whole blocks of kBlock pixels, so
  // that every cut between pieces runs along the blocks the renderer shades in one go: a block
  // cut in two is shaded twice.
  auto block = [](int pixels, bool up) {
    return (up ? pixels + kBlock - 1 : pixels) / kBlock * kBlock;
  };
  const glm::ivec2 floor = glm::max(glm::ivec2(glm::floor(lo)) - 1, glm::ivec2(0));
  const glm::ivec2 ceil = glm::max(glm::ivec2(glm::ceil(hi)) + 1, glm::ivec2(0));
  const glm::ivec2 a = glm::min(glm::ivec2(block(floor.x, false), block(floor.y, false)), size_);
  const glm::ivec2 b = glm::min(glm::ivec2(block(ceil.x, true), block(ceil.y, true)), size_);
  return {a.x, a.y, b.x, b.y};
}

LightRegions::Rect LightRegions::Bounds(const glm::mat4& model, glm::vec3 boundsMin,
                                        glm::vec3 boundsMax) const {
  glm::vec3 corners[8];
  for (int i = 0; i < 8; ++i)
    corners[i] = glm::vec3(model * glm::vec4(i & 1 ? boundsMax.x : boundsMin.x,
                                             i & 2 ? boundsMax.y : boundsMin.y,
                                             i & 4 ? boundsMax.z : boundsMin.z, 1.0f));
  return BoundsOf(corners, 8);
}

void LightRegions::AddPoint(glm::vec3 position, float range) {
  const glm::vec3 lo = position - range, hi = position + range;
  lights_.push_back({glm::vec4(position, range), false, lo, hi, Bounds(glm::mat4(1), lo, hi)});
}

void LightRegions::AddSpot(glm::vec3 position, glm::vec3 axis, float range, float cosHalfAngle) {
  AddPoint(position, range);
  // Narrower than a half space: the cone within its range lies in the pyramid from the light to
  // the square across the axis at the range, as wide as the cone there.
  if (cosHalfAngle < 0.1f || glm::dot(axis, axis) < 1e-12f) return;
  const glm::vec3 a = glm::normalize(axis);
  const glm::vec3 u =
      glm::normalize(glm::cross(a, std::abs(a.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
  const glm::vec3 v = glm::cross(a, u);
  const float half =
      range * std::sqrt(std::max(1.0f - cosHalfAngle * cosHalfAngle, 0.0f)) / cosHalfAngle;
  const glm::vec3 end = position + a * range;
  const glm::vec3 pyramid[5] = {position, end + (u + v) * half, end + (u - v) * half,
                                end - (u + v) * half, end - (u - v) * half};
  Reach& reach = lights_.back();
  reach.spot = true;
  glm::vec3 lo = pyramid[0], hi = pyramid[0];
  for (const glm::vec3& p : pyramid) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  reach.lo = glm::max(reach.lo, lo);
  reach.hi = glm::min(reach.hi, hi);
  reach.rect = Intersection(reach.rect, BoundsOf(pyramid, 5));
}

const std::vector<LightRegions::Piece>& LightRegions::Split(const glm::mat4& model,
                                                            glm::vec3 boundsMin,
                                                            glm::vec3 boundsMax, unsigned mask,
                                                            bool surface) {
  pieces_.clear();
  const Rect rect = Bounds(model, boundsMin, boundsMax);
  // The cuts: the bounds' edges and those of each light's reach into the box.
  xs_ = {rect.x0, rect.x1};
  ys_ = {rect.y0, rect.y1};
  reach_.assign(lights_.size(), Rect{});
  unsigned reaching = 0;
  // The lights' reach in the mesh's own space, where the box is [boundsMin, boundsMax]: a
  // sphere of range r turns into an ellipsoid as wide along local axis k as r times the length
  // of row k of the inverse.
  const glm::mat4 toLocal = glm::inverse(model);
  const glm::mat3 rows = glm::transpose(glm::mat3(toLocal));
  const glm::vec3 widths(glm::length(rows[0]), glm::length(rows[1]), glm::length(rows[2]));
  const glm::vec3 eye(toLocal * glm::vec4(eye_, 1.0f));
  for (unsigned m = mask; m; m &= m - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(m));
    if (i >= lights_.size()) break;
    const Reach& light = lights_[i];
    const glm::vec3 center(toLocal * glm::vec4(glm::vec3(light.sphere), 1.0f));
    glm::vec3 lo = center - light.sphere.w * widths, hi = center + light.sphere.w * widths;
    if (light.spot) {
      // And within the world box round the cone, in the mesh's space.
      glm::vec3 coneLo(INFINITY), coneHi(-INFINITY);
      for (int c = 0; c < 8; ++c) {
        const glm::vec3 p(toLocal * glm::vec4(c & 1 ? light.hi.x : light.lo.x,
                                              c & 2 ? light.hi.y : light.lo.y,
                                              c & 4 ? light.hi.z : light.lo.z, 1.0f));
        coneLo = glm::min(coneLo, p);
        coneHi = glm::max(coneHi, p);
      }
      lo = glm::max(lo, coneLo);
      hi = glm::min(hi, coneHi);
    }
    const glm::vec3 a = glm::max(boundsMin, lo), b = glm::min(boundsMax, hi);
    if (glm::any(glm::greaterThan(a, b))) continue;
    Rect r;
    if (!surface) {
      r = Bounds(model, a, b);
    } else {
      // The parts of the faces turned to the eye that lie in the reach.
      r = {size_.x, size_.y, 0, 0};
      for (int axis = 0; axis < 3; ++axis)
        for (const bool high : {false, true}) {
          const float side = high ? boundsMax[axis] : boundsMin[axis];
          if (high ? !(eye[axis] > side && b[axis] >= side)
                   : !(eye[axis] < side && a[axis] <= side))
            continue;
          glm::vec3 faceLo = a, faceHi = b;
          faceLo[axis] = faceHi[axis] = side;
          const Rect face = Bounds(model, faceLo, faceHi);
          if (face.empty()) continue;
          r = r.empty() ? face
                        : Rect{std::min(r.x0, face.x0), std::min(r.y0, face.y0),
                               std::max(r.x1, face.x1), std::max(r.y1, face.y1)};
        }
    }
    r = Intersection(Intersection(r, light.rect), rect);
    if (r.empty()) continue;
    reach_[i] = r;
    reaching |= 1u << i;
    xs_.insert(xs_.end(), {r.x0, r.x1});
    ys_.insert(ys_.end(), {r.y0, r.y1});
  }
  if (!reaching) {
    pieces_.push_back({rect, 0});
    return pieces_;
  }
  SortedUnique(xs_);
  SortedUnique(ys_);
  // Row by row, the runs of cells that the same lights reach; a run grows the piece just below
  // it when that piece spans the same columns with the same lights.
  open_.clear();
  for (std::size_t j = 0; j + 1 < ys_.size(); ++j) {
    const int y0 = ys_[j], y1 = ys_[j + 1];
    auto lightsAt = [&](std::size_t column) {
      const Rect cell{xs_[column], y0, xs_[column + 1], y1};
      unsigned in = 0;
      for (unsigned m = reaching; m; m &= m - 1) {
        const int k = std::countr_zero(m);
        if (!Intersection(reach_[static_cast<std::size_t>(k)], cell).empty()) in |= 1u << k;
      }
      return in;
    };
    for (std::size_t i = 0; i + 1 < xs_.size();) {
      const unsigned lights = lightsAt(i);
      std::size_t end = i + 1;
      while (end + 1 < xs_.size() && lightsAt(end) == lights) ++end;
      const int x0 = xs_[i], x1 = xs_[end];
      auto below = std::find_if(open_.begin(), open_.end(), [&](const Piece& p) {
        return p.rect.y1 == y0 && p.rect.x0 == x0 && p.rect.x1 == x1 && p.lights == lights;
      });
      if (below != open_.end())
        below->rect.y1 = y1;
      else
        open_.push_back({{x0, y0, x1, y1}, lights});
      i = end;
    }
  }
  pieces_.swap(open_);
  return pieces_;
}

}  // namespace engine::sdl_gl
