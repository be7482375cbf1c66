/*
 * Builds a flat-shaded mesh triangle by triangle, widening the radius and box with each one so
 * that they always fit the vertices added through it.
 */
#include "platform/backends/sdl_gl/MeshData.h"

#include <algorithm>

namespace engine::sdl_gl {

void MeshData::AddFlatTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub,
                               glm::vec2 uc) {
  const glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  // The length is twice the triangle's area; returning here avoids dividing by zero and leaves the
  // mesh unchanged.
  if (len <= 1e-9f) return;  // degenerate (a pole of a sphere)
  const glm::vec3 normal = n / len;
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back({a, normal, ua});
  vertices.push_back({b, normal, ub});
  vertices.push_back({c, normal, uc});
  indices.insert(indices.end(), {base, base + 1, base + 2});
  boundingRadius = std::max({boundingRadius, glm::length(a), glm::length(b), glm::length(c)});
  boundsMin = glm::min(boundsMin, glm::min(a, glm::min(b, c)));
  boundsMax = glm::max(boundsMax, glm::max(a, glm::max(b, c)));
}

void MeshData::AddFlatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ua,
                           glm::vec2 ub, glm::vec2 uc, glm::vec2 ud) {
  AddFlatTriangle(a, b, c, ua, ub, uc);
  // Split along the diagonal a-c, keeping the winding; if c equals d, only the first triangle is
  // added.
  AddFlatTriangle(a, c, d, ua, uc, ud);
}

}  // namespace engine::sdl_gl
