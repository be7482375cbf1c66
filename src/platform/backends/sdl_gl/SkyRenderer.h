#pragma once
// The sky behind the scene: a gradient dome drawn before anything else, from a material
// (RenderSettings::skybox names it; shader "Skybox"). The material's properties:
//   color                            the zenith, straight up; the horizon when _TopColorR/G/B
//                                    give the zenith (the world content's form)
//   _TopColorR, _TopColorG, _TopColorB   the zenith (then color is the horizon)
//   _HorizonR, _HorizonG, _HorizonB  the horizon (default: halfway from the zenith to white)
//   _GroundR, _GroundG, _GroundB     below the horizon (default: the horizon at half
//                                    brightness); also _GroundColorR/G/B
//   _HorizonBlend                    exponent of the blend above the horizon (default 0.5)
//   _Exposure                        brightness of the whole sky (default 1)
//   _Stars                           0..1, how many stars show above the horizon (default 0),
//                                    each its own brightness
//   _SunSize                         radius in degrees of a sun disc toward the first
//                                    directional light (default 0: none); _SunIntensity its
//                                    brightness (default 1)
//   _MoonSize, _MoonYaw, _MoonPitch  a pale moon disc: radius in degrees, and its direction as
//                                    a yaw and an elevation in degrees (size 0: none)
//   _AmbientR, _AmbientG, _AmbientB  the light the sky throws on everything (SceneRenderer's
//                                    ambient while this sky shows; default: the scene's own)
// Looking up shows the zenith colour, level with the horizon the horizon colour, blended in
// between (by the height above the horizon to the power _HorizonBlend). With fog on, the sky fades
// into the fog colour toward the horizon. The colours are worked out per vertex of the dome.
//
// The dome's gradient changes slowly across the screen: it is drawn into a picture of an eighth
// of the target's resolution and stretched over the target, filtered (ViewStretch), into the
// target's colour alone (no depth bound: Mesa's software renderer then fills the whole rectangle
// on its fast path, where the dome's own triangles cost it several times as much per pixel). Stars,
// moon and sun draw over that at the full resolution.
#include <vector>

#include <glm/glm.hpp>

#include "platform/backends/sdl_gl/RenderTarget.h"
#include "platform/backends/sdl_gl/ShaderProgram.h"
#include "platform/backends/sdl_gl/ViewStretch.h"

namespace engine {
class Material;
}

namespace engine::sdl_gl {

class SkyRenderer {
 public:
  struct Colors {
    glm::vec3 zenith, horizon, ground;
    float blend, exposure, stars, sunSize, sunIntensity, moonSize;
    glm::vec3 toMoon;
  };
  // The sky's colours as the material gives them (defaults filled in).
  static Colors FromMaterial(const Material& material);
  // The sky's light on the scene (_AmbientR/G/B), or fallback when the material gives none.
  static glm::vec3 Ambient(const Material& material, glm::vec3 fallback);

  SkyRenderer();
  ~SkyRenderer();
  SkyRenderer(const SkyRenderer&) = delete;
  SkyRenderer& operator=(const SkyRenderer&) = delete;

  // The dome's picture is drawn at the target's size divided by this (rounded up).
  static constexpr int kDivisor = 8;

  // Draws over every pixel of target's colour (the closed dome around the eye covers every
  // direction), without depth: drawn first, it stands for the colour clear and the scene draws
  // over it (a pass behind the scene would pay a depth test per pixel too, which costs Mesa's
  // software renderer more than the shading). The target is bound again on return, its viewport
  // the whole of it. sunDirection is where the sunlight travels (zero: no sun). Overcast (rain):
  // the colours greyed and dimmed, no sun, moon or stars.
  void Draw(const Material& material, const glm::mat4& view, const glm::mat4& projection,
            const glm::vec3& sunDirection, const glm::vec3& sunColor, bool overcast,
            const RenderTarget& target);

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
  };
  static Mesh Upload(const std::vector<glm::vec3>& points, const std::vector<unsigned>& indices);
  // A disc of angular radius degrees toward direction (unit), in colour.
  void Disc(const glm::mat4& rotationProjection, glm::vec3 direction, float degrees,
            glm::vec3 color);

  ShaderProgram dome_, points_, sun_;
  Mesh domeMesh_, starMesh_, sunMesh_;
  RenderTarget picture_{false, true};  // the dome at kDivisor-th of the resolution
  ViewStretch stretch_;
};

}  // namespace engine::sdl_gl
