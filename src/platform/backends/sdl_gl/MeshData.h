#pragma once
// A triangle mesh on the CPU: vertices with position, normal and texture coordinate, and the
// triangles as index triples (outward normal = cross(b - a, c - a)).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine::sdl_gl {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  float boundingRadius = 0;              // of a sphere about the origin holding every vertex
  glm::vec3 boundsMin{0}, boundsMax{0};  // of a box holding the origin and every vertex

  // Adds a triangle with its own three vertices and their shared face normal (flat shading).
  void AddFlatTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub,
                       glm::vec2 uc);
  void AddFlatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ua, glm::vec2 ub,
                   glm::vec2 uc, glm::vec2 ud);
};

}  // namespace engine::sdl_gl
