#pragma once
// The sky behind the scene: a gradient dome drawn where nothing else was, from a material
// (RenderSettings::skybox names it; shader "Skybox"). The material's properties:
//   color                            the zenith, straight up
//   _HorizonR, _HorizonG, _HorizonB  the horizon (default: halfway from the zenith to white)
//   _GroundR, _GroundG, _GroundB     below the horizon (default: the horizon at half brightness)
//   _Exposure                        brightness of the whole sky (default 1)
//   _Stars                           0..1, how many stars show above the horizon (default 0)
//   _SunSize                         radius in degrees of a sun disc toward the first
//                                    directional light (default 0: none)
// Looking up shows the zenith colour, level with the horizon the horizon colour, blended in
// between (by the square root of the height above the horizon). With fog on, the sky fades into
// the fog colour toward the horizon. The colours are worked out per vertex of the dome, so the
// software renderer's per-pixel cost stays that of a plain fill.
#include <vector>

#include <glm/glm.hpp>

#include "platform/backends/sdl_gl/ShaderProgram.h"

namespace engine {
class Material;
}

namespace engine::sdl_gl {

class SkyRenderer {
 public:
  struct Colors {
    glm::vec3 zenith, horizon, ground;
    float exposure, stars, sunSize;
  };
  // The sky's colours as the material gives them (defaults filled in).
  static Colors FromMaterial(const Material& material);

  SkyRenderer();
  ~SkyRenderer();
  SkyRenderer(const SkyRenderer&) = delete;
  SkyRenderer& operator=(const SkyRenderer&) = delete;

  // Draws behind everything already drawn (depth test against the far plane). sunDirection is
  // where the sunlight travels (zero: no sun).
  void Draw(const Material& material, const glm::mat4& view, const glm::mat4& projection,
            const glm::vec3& sunDirection, const glm::vec3& sunColor);

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
  };
  static Mesh Upload(const std::vector<glm::vec3>& points, const std::vector<unsigned>& indices);

  ShaderProgram dome_, points_, sun_;
  Mesh domeMesh_, starMesh_, sunMesh_;
};

}  // namespace engine::sdl_gl
