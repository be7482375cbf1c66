#include "platform/backends/sdl_gl/SkyRenderer.h"

#include <cmath>

#include "platform/backends/sdl_gl/GlApi.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace engine::sdl_gl {
namespace {

const char* kVertex = R"(#version 330 core
// One triangle over the whole screen at the far plane.
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;  // rotation only: directions, not points
uniform vec3 uZenith, uHorizon, uGround;
uniform float uExposure, uStars, uSunCos;
uniform vec3 uSunDirection, uSunColor;
uniform int uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
float Hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w);
  vec3 col;
  if (d.y >= 0.0) {
    col = mix(uHorizon, uZenith, pow(d.y, 0.6));
    if (uStars > 0.0 && Hash(floor(d * 300.0)) > 1.0 - 0.006 * uStars)
      col += vec3(0.85) * smoothstep(0.0, 0.15, d.y);
  } else {
    col = mix(uHorizon, uGround, clamp(-d.y * 4.0, 0.0, 1.0));
  }
  if (uSunCos < 1.0 && dot(d, -uSunDirection) > uSunCos) col = mix(col, uSunColor, 0.9);
  col *= uExposure;
  if (uFog == 1) col = mix(uFogColor, col, smoothstep(0.0, 0.35, d.y));
  fragColor = vec4(col, 1.0);
}
)";

glm::vec3 Triple(const Material& m, const char* r, const char* g, const char* b,
                 glm::vec3 fallback) {
  if (!m.HasFloat(r) && !m.HasFloat(g) && !m.HasFloat(b)) return fallback;
  return {m.GetFloat(r), m.GetFloat(g), m.GetFloat(b)};
}

}  // namespace

SkyRenderer::Colors SkyRenderer::FromMaterial(const Material& m) {
  Colors c;
  c.zenith = glm::vec3(m.color);
  c.horizon =
      Triple(m, "_HorizonR", "_HorizonG", "_HorizonB", glm::mix(c.zenith, glm::vec3(1), 0.5f));
  c.ground = Triple(m, "_GroundR", "_GroundG", "_GroundB", c.horizon * 0.5f);
  c.exposure = m.HasFloat("_Exposure") ? m.GetFloat("_Exposure") : 1.0f;
  c.stars = m.GetFloat("_Stars");
  c.sunSize = m.GetFloat("_SunSize");
  return c;
}

SkyRenderer::SkyRenderer() : program_("sky", kVertex, kFragment) {
  glGenVertexArrays(1, &vao_);
}

SkyRenderer::~SkyRenderer() {
  glDeleteVertexArrays(1, &vao_);
}

void SkyRenderer::Draw(const Material& material, const glm::mat4& view, const glm::mat4& projection,
                       const glm::vec3& sunDirection, const glm::vec3& sunColor) {
  const Colors c = FromMaterial(material);
  glm::mat4 rotation = view;
  rotation[3] = glm::vec4(0, 0, 0, 1);
  program_.Use();
  program_.Set("uInverseViewProjection", glm::inverse(projection * rotation));
  program_.Set("uZenith", c.zenith);
  program_.Set("uHorizon", c.horizon);
  program_.Set("uGround", c.ground);
  program_.Set("uExposure", c.exposure);
  program_.Set("uStars", c.stars);
  const bool sun = c.sunSize > 0 && glm::length(sunDirection) > 0;
  program_.Set("uSunCos", sun ? std::cos(glm::radians(c.sunSize)) : 2.0f);
  program_.Set("uSunDirection", sun ? glm::normalize(sunDirection) : glm::vec3(0, -1, 0));
  program_.Set("uSunColor", sunColor);
  program_.Set("uFog", RenderSettings::fog ? 1 : 0);
  program_.Set("uFogColor", glm::vec3(RenderSettings::fogColor));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace engine::sdl_gl
