/*
 * Draws a sky in layers: a gradient dome into a small picture stretched over the target, then
 * stars, a moon disc and a sun disc on top. The constructor uploads unit directions and a flat
 * circle once; each Draw turns the material into Colors and passes them on as uniforms. With the
 * depth test off, the order of the draws alone decides what covers what. The view's translation is
 * dropped, so the sky stays centred on the eye.
 */
#include "platform/backends/sdl_gl/SkyRenderer.h"

#include <cmath>
#include <random>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "platform/backends/sdl_gl/GlApi.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace engine::sdl_gl {
namespace {

constexpr int kSegments = 48;  // around the dome
constexpr int kRingsUp = 24;   // from the horizon to the zenith
constexpr int kRingsDown = 4;  // from the horizon to the nadir
constexpr int kStars = 1500;   // at _Stars = 1
constexpr int kSunSides = 24;

// Every sky shader places directions at the far plane (depth 1), where no near plane cuts them.
const char* kDomeVertex = R"(#version 330 core
layout(location = 0) in vec3 aDirection;
uniform mat4 uRotationProjection;  // the view's rotation, then the projection
uniform vec3 uZenith, uHorizon, uGround, uFogColor;
uniform float uExposure, uBlend;
uniform int uFog;
out vec3 vColor;
void main() {
  float y = aDirection.y;
  vec3 c = y >= 0.0 ? mix(uHorizon, uZenith, pow(y, uBlend)) : mix(uHorizon, uGround, min(-y * 4.0, 1.0));
  c *= uExposure;
  if (uFog == 1) c = mix(uFogColor, c, smoothstep(0.0, 0.35, y));
  vColor = c;
  gl_Position = (uRotationProjection * vec4(aDirection, 1.0)).xyww;
}
)";

const char* kColorFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// The brightness comes from the vertex number, so a star keeps it from frame to frame and whatever
// _Stars is. The factor runs from 0.25 to 1, and a b of 0.5 gives 0.4375. Stars fade out toward
// the horizon and reach full strength at a height of 0.15.
const char* kStarVertex = R"(#version 330 core
layout(location = 0) in vec3 aDirection;
uniform mat4 uRotationProjection;
uniform float uExposure;
out vec3 vColor;
void main() {
  // Each star its own fixed brightness, most of them faint.
  float b = fract(sin(float(gl_VertexID) * 12.9898) * 43758.5453);
  vColor = vec3(0.9, 0.92, 1.0) * (0.25 + 0.75 * b * b) * uExposure *
           smoothstep(0.0, 0.15, aDirection.y);
  gl_PointSize = 2.0;
  gl_Position = (uRotationProjection * vec4(aDirection, 1.0)).xyww;
}
)";

// The disc: unit-circle points (z = 0, the centre at the origin) turned to face the sun.
const char* kSunVertex = R"(#version 330 core
layout(location = 0) in vec3 aCircle;
uniform mat4 uRotationProjection;
uniform vec3 uToSun, uRight, uUp;
uniform float uRadius;
uniform vec3 uSunColor;
out vec3 vColor;
void main() {
  vColor = uSunColor;
  vec3 d = uToSun + (uRight * aCircle.x + uUp * aCircle.y) * uRadius;
  gl_Position = (uRotationProjection * vec4(d, 1.0)).xyww;
}
)";

// The fallback applies only when all three names are absent; with one present, the other two are
// still read through GetFloat.
glm::vec3 Triple(const Material& m, const char* r, const char* g, const char* b,
                 glm::vec3 fallback) {
  if (!m.HasFloat(r) && !m.HasFloat(g) && !m.HasFloat(b)) return fallback;
  return {m.GetFloat(r), m.GetFloat(g), m.GetFloat(b)};
}

// Unit vector from angles in radians: (0, 0) gives +z, a quarter turn of azimuth gives +x, and an
// elevation of a quarter turn gives +y.
glm::vec3 Direction(float elevation, float azimuth) {
  return {std::cos(elevation) * std::sin(azimuth), std::sin(elevation),
          std::cos(elevation) * std::cos(azimuth)};
}

}  // namespace

SkyRenderer::Colors SkyRenderer::FromMaterial(const Material& m) {
  auto value = [&](const char* name, float fallback) {
    return m.HasFloat(name) ? m.GetFloat(name) : fallback;
  };
  Colors c;
  // The red component alone decides which form the material has, and so whether color means
  // horizon or zenith.
  if (m.HasFloat("_TopColorR")) {
    c.zenith = Triple(m, "_TopColorR", "_TopColorG", "_TopColorB", {});
    c.horizon = glm::vec3(m.color);
  } else {
    c.zenith = glm::vec3(m.color);
    // Without horizon values, a zenith of (0.2, 0.4, 0.8) gives (0.6, 0.7, 0.9).
    c.horizon =
        Triple(m, "_HorizonR", "_HorizonG", "_HorizonB", glm::mix(c.zenith, glm::vec3(1), 0.5f));
  }
  // _GroundR/G/B win over _GroundColorR/G/B, and half the horizon is the last resort.
  c.ground = Triple(m, "_GroundR", "_GroundG", "_GroundB",
                    Triple(m, "_GroundColorR", "_GroundColorG", "_GroundColorB", c.horizon * 0.5f));
  c.blend = value("_HorizonBlend", 0.5f);
  c.exposure = value("_Exposure", 1.0f);
  c.stars = m.GetFloat("_Stars");
  c.sunSize = m.GetFloat("_SunSize");
  c.sunIntensity = value("_SunIntensity", 1.0f);
  c.moonSize = m.GetFloat("_MoonSize");
  c.toMoon =
      Direction(glm::radians(m.GetFloat("_MoonPitch")), glm::radians(m.GetFloat("_MoonYaw")));
  return c;
}

glm::vec3 SkyRenderer::Ambient(const Material& m, glm::vec3 fallback) {
  return Triple(m, "_AmbientR", "_AmbientG", "_AmbientB", fallback);
}

void SkyRenderer::Disc(const glm::mat4& rotationProjection, glm::vec3 direction, float degrees,
                       glm::vec3 color) {
  // The cross product with the up axis shrinks to nothing for a direction near vertical, so the x
  // axis takes over there and normalize never gets a zero vector.
  const glm::vec3 side = glm::normalize(glm::cross(
      std::abs(direction.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0), direction));
  sun_.Use();
  sun_.Set("uRotationProjection", rotationProjection);
  sun_.Set("uToSun", direction);
  sun_.Set("uRight", side);
  sun_.Set("uUp", glm::cross(direction, side));
  // The circle is offset from a point at distance 1 from the eye, so the tangent turns the angle
  // into a radius: 45 degrees would give 1.
  sun_.Set("uRadius", std::tan(glm::radians(degrees)));
  sun_.Set("uSunColor", color);
  glBindVertexArray(sunMesh_.vao);
  glDrawElements(GL_TRIANGLES, sunMesh_.count, GL_UNSIGNED_INT, nullptr);
}

SkyRenderer::Mesh SkyRenderer::Upload(const std::vector<glm::vec3>& points,
                                      const std::vector<unsigned>& indices) {
  Mesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(glm::vec3)),
               points.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  if (!indices.empty()) {
    glGenBuffers(1, &m.ibo);
    // The vertex array records this binding, so it must be bound at this point; drawing later
    // needs only the vao.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
                 GL_STATIC_DRAW);
  }
  // Counts indices for glDrawElements, or points for glDrawArrays when there is no index buffer.
  m.count = static_cast<int>(indices.empty() ? points.size() : indices.size());
  glBindVertexArray(0);
  return m;
}

SkyRenderer::SkyRenderer()
    : dome_("sky", kDomeVertex, kColorFragment),
      points_("stars", kStarVertex, kColorFragment),
      sun_("sun", kSunVertex, kColorFragment) {
  // The dome: rings of directions from the nadir to the zenith, the horizon one of them.
  std::vector<glm::vec3> points;
  std::vector<float> elevations;
  // Ring 0 lies exactly on the horizon, where the gradient changes formula. Rings are 22.5 degrees
  // apart below it and 3.75 above, finer where the blend is curved.
  for (int r = -kRingsDown; r <= kRingsUp; ++r)
    elevations.push_back(glm::half_pi<float>() * static_cast<float>(r) /
                         static_cast<float>(r < 0 ? kRingsDown : kRingsUp));
  for (float e : elevations)
    for (int s = 0; s <= kSegments; ++s)
      points.push_back(Direction(e, glm::two_pi<float>() * static_cast<float>(s) / kSegments));
  std::vector<unsigned> indices;
  // Each ring repeats its first direction at the end, so the last segment closes without wrapping
  // its indices.
  const unsigned row = kSegments + 1;
  for (unsigned r = 0; r + 1 < elevations.size(); ++r)
    for (unsigned s = 0; s < kSegments; ++s) {
      // a and b lie on the lower ring, c and d above them. For r = 0, s = 0 they are 0, 1, 49 and
      // 50, giving triangles 0, 1, 50 and 0, 50, 49.
      const unsigned a = r * row + s, b = a + 1, c = a + row, d = c + 1;
      indices.insert(indices.end(), {a, b, d, a, d, c});
    }
  domeMesh_ = Upload(points, indices);

  // Stars: fixed directions above the horizon (the same sky every night).
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::vector<glm::vec3> stars;
  // Points are drawn in a cube and kept only inside the unit ball; without that, the normalized
  // directions would crowd toward the cube's corners. The lower length limit keeps the division
  // away from zero.
  while (static_cast<int>(stars.size()) < kStars) {
    const glm::vec3 p(unit(rng), unit(rng), unit(rng));
    const float len = glm::length(p);
    if (len > 0.1f && len <= 1.0f && p.y > 0.02f) stars.push_back(p / len);
  }
  starMesh_ = Upload(stars, {});

  std::vector<glm::vec3> circle{{0, 0, 0}};
  std::vector<unsigned> fan;
  // The centre is index 0 and rim point i is index i + 1, so i = 1 adds the triangle 0, 1, 2. The
  // last rim point repeats the first to close the disc.
  for (int i = 0; i <= kSunSides; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / kSunSides;
    circle.push_back({std::cos(a), std::sin(a), 0});
    if (i > 0) fan.insert(fan.end(), {0u, static_cast<unsigned>(i), static_cast<unsigned>(i + 1)});
  }
  sunMesh_ = Upload(circle, fan);
}

SkyRenderer::~SkyRenderer() {
  for (Mesh* m : {&domeMesh_, &starMesh_, &sunMesh_}) {
    glDeleteBuffers(1, &m->vbo);
    if (m->ibo) glDeleteBuffers(1, &m->ibo);
    glDeleteVertexArrays(1, &m->vao);
  }
}

// Depth test, culling and blending are still off on return, so later passes must enable what they
// need.
void SkyRenderer::Draw(const Material& material, const glm::mat4& view, const glm::mat4& projection,
                       const glm::vec3& sunDirection, const glm::vec3& sunColor, bool overcast,
                       const RenderTarget& target) {
  Colors c = FromMaterial(material);
  if (overcast) {
    // Moves a colour three quarters of the way to its own luminance, then dims it. The weights add
    // up to 1, so white becomes an even 0.7.
    auto grey = [](glm::vec3 v) {
      return glm::mix(v, glm::vec3(glm::dot(v, glm::vec3(0.3f, 0.55f, 0.15f))), 0.75f) * 0.7f;
    };
    c.zenith = grey(c.zenith);
    c.horizon = grey(c.horizon);
    c.ground = grey(c.ground);
    // Zero sizes and star count make the later passes skip themselves.
    c.stars = c.sunSize = c.moonSize = 0;
  }
  glm::mat4 rotation = view;
  // Clears the translation so that moving the camera never shifts the sky.
  rotation[3] = glm::vec4(0, 0, 0, 1);
  const glm::mat4 rotationProjection = projection * rotation;
  // Every pixel, without a depth test: the scene draws over it.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // Rounds up so that no edge is lost: a height of 1080 gives 135 and 1081 gives 136. The minimum
  // of 1 keeps the picture from being empty.
  const glm::ivec2 pictureSize = glm::max((target.size() + kDivisor - 1) / kDivisor, 1);
  picture_.Bind(pictureSize);
  glViewport(0, 0, pictureSize.x, pictureSize.y);

  dome_.Use();
  dome_.Set("uRotationProjection", rotationProjection);
  dome_.Set("uZenith", c.zenith);
  dome_.Set("uHorizon", c.horizon);
  dome_.Set("uGround", c.ground);
  dome_.Set("uExposure", c.exposure);
  dome_.Set("uBlend", c.blend);
  dome_.Set("uFog", RenderSettings::fog ? 1 : 0);
  dome_.Set("uFogColor", glm::vec3(RenderSettings::fogColor));
  glBindVertexArray(domeMesh_.vao);
  glDrawElements(GL_TRIANGLES, domeMesh_.count, GL_UNSIGNED_INT, nullptr);
  stretch_.Draw(picture_, target.colorOnlyId(), target.size());

  // A zero direction must not reach the normalize below, which would divide by zero.
  const bool sun = c.sunSize > 0 && glm::length(sunDirection) > 0;
  // The stretch is filled on its own before points and discs share its tiles (a tile holding
  // any triangle leaves the software renderer's fast path).
  if (c.stars > 0 || c.moonSize > 0 || sun) glFlush();
  if (c.stars > 0) {
    points_.Use();
    points_.Set("uRotationProjection", rotationProjection);
    points_.Set("uExposure", c.exposure);
    // The gl_PointSize written by the star shader takes effect only while this is enabled.
    glEnable(GL_PROGRAM_POINT_SIZE);
    glBindVertexArray(starMesh_.vao);
    // Draws a prefix of the stars. They were stored in random order, so any prefix is spread over
    // the whole sky: _Stars = 0.5 draws 750, and values above 1 still draw 1500.
    glDrawArrays(GL_POINTS, 0,
                 static_cast<int>(static_cast<float>(starMesh_.count) * std::min(c.stars, 1.0f)));
    glDisable(GL_PROGRAM_POINT_SIZE);
  }

  if (c.moonSize > 0)
    Disc(rotationProjection, c.toMoon, c.moonSize, glm::vec3(0.85f, 0.88f, 0.95f) * c.exposure);
  // Drawn after the moon, so the sun covers it where they overlap. The direction is negated
  // because sunDirection points away from the sun.
  if (sun)
    Disc(rotationProjection, -glm::normalize(sunDirection), c.sunSize,
         glm::mix(c.horizon, sunColor, 0.9f) * c.sunIntensity * c.exposure);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, target.id());
}

}  // namespace engine::sdl_gl
