#pragma once
// The six planes of a view-projection's clip volume, for culling bounding spheres.
#include <array>

#include <glm/glm.hpp>

namespace engine {

class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);
  // False only when the sphere lies wholly outside one plane.
  // Inline: the figures' poses and the drawn meshes test thousands of spheres a frame.
  bool Intersects(const glm::vec3& center, float radius) const {
    for (const glm::vec4& p : planes_)
      if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    return true;
  }

 private:
  std::array<glm::vec4, 6> planes_;  // normalised; inside where dot(n, p) + d >= 0
};

}  // namespace engine
