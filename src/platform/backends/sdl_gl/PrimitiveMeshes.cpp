#include "platform/backends/sdl_gl/PrimitiveMeshes.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine::sdl_gl {
namespace {

// A point on a circle of the given radius in the XZ plane at height y.
glm::vec3 Ring(float angle, float radius, float y) {
  return {radius * std::sin(angle), y, radius * std::cos(angle)};
}

// A surface of revolution about Y through the profile points (radius, y) from bottom to top.
MeshData Revolve(const std::vector<glm::vec2>& profile, int segments) {
  MeshData m;
  const float step = glm::two_pi<float>() / static_cast<float>(segments);
  const float rows = static_cast<float>(profile.size() - 1);
  for (int s = 0; s < segments; ++s) {
    const float a0 = step * static_cast<float>(s), a1 = a0 + step;
    const float u0 = static_cast<float>(s) / static_cast<float>(segments);
    const float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
      const glm::vec2 lo = profile[r], hi = profile[r + 1];
      const float v0 = static_cast<float>(r) / rows, v1 = static_cast<float>(r + 1) / rows;
      // Seen from outside the later angle is on the left: lower-left, upper-left, upper-right,
      // lower-right (clockwise, the outward side in this left-handed world).
      m.AddFlatQuad(Ring(a1, lo.x, lo.y), Ring(a1, hi.x, hi.y), Ring(a0, hi.x, hi.y),
                    Ring(a0, lo.x, lo.y), {u1, v0}, {u1, v1}, {u0, v1}, {u0, v0});
    }
  }
  return m;
}

}  // namespace

std::optional<MeshData> PrimitiveMeshes::Make(const std::string& name) {
  if (name == "box") return Box();
  if (name == "plane") return Plane();
  if (name == "cylinder") return Cylinder();
  if (name == "sphere") return Sphere();
  if (name == "capsule") return Capsule();
  return std::nullopt;
}

MeshData PrimitiveMeshes::Box() {
  MeshData m;
  const float h = 0.5f;
  // Each face: its outward axis n and two in-face axes u (right) and v (up) seen from outside.
  struct Face {
    glm::vec3 n, u, v;
  };
  const Face faces[] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  for (const Face& f : faces) {
    const glm::vec3 c = f.n * h;
    // Lower-left, upper-left, upper-right, lower-right as seen from outside: clockwise, which
    // in this left-handed world gives the outward normal.
    m.AddFlatQuad(c - f.u * h - f.v * h, c - f.u * h + f.v * h, c + f.u * h + f.v * h,
                  c + f.u * h - f.v * h, {0, 0}, {0, 1}, {1, 1}, {1, 0});
  }
  return m;
}

MeshData PrimitiveMeshes::Plane() {
  MeshData m;
  m.AddFlatQuad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 0},
                {0, 1}, {1, 1}, {1, 0});
  return m;
}

MeshData PrimitiveMeshes::Cylinder(int segments) {
  return Revolve({{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}}, segments);
}

MeshData PrimitiveMeshes::Sphere(int segments, int rings) {
  std::vector<glm::vec2> profile;
  for (int r = 0; r <= rings; ++r) {
    const float t = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
    profile.push_back({0.5f * std::sin(t), -0.5f * std::cos(t)});
  }
  return Revolve(profile, segments);
}

MeshData PrimitiveMeshes::Capsule(int segments, int capRings) {
  const float radius = 0.25f, half = 0.5f - radius;
  std::vector<glm::vec2> profile;
  for (int r = 0; r <= capRings; ++r) {  // bottom cap, pole to equator
    const float t = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(capRings);
    profile.push_back({radius * std::sin(t), -half - radius * std::cos(t)});
  }
  for (int r = 0; r <= capRings; ++r) {  // top cap, equator to pole
    const float t = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(capRings);
    profile.push_back({radius * std::cos(t), half + radius * std::sin(t)});
  }
  return Revolve(profile, segments);
}

}  // namespace engine::sdl_gl
