#pragma once
// Draws the 3D scene as one camera sees it: a forward renderer for low-poly scenes.
//
// - Meshes: every enabled MeshRenderer on an active object whose bounding sphere is in the
//   view, instanced by (mesh, material). Colour = material colour x renderer colour x main
//   texture; alpha below 1 draws blended after the opaque meshes, far to near. Material shader
//   "Unlit" skips lighting; float properties: _Emission (glow, 0..), _TilingX/_TilingY (texture
//   repeats, default 1). A mesh name that is not a primitive draws as a box (one warning).
// - Lights: ambient (RenderSettings::ambientLight), up to kMaxDirectional directional lights and
//   the kMaxLocal point and spot lights nearest the camera whose range reaches into the view
//   (colour x intensity, smooth falloff to zero at the range, spot cone of spotAngle).
// - Fog (RenderSettings::fog): exponential squared with fogDensity, toward fogColor.
// - Background by the camera's clearFlags: "Skybox" draws the RenderSettings::skybox material
//   (SkyRenderer) or clears to backgroundColor when none is set, "SolidColor" clears to
//   backgroundColor, "DepthOnly" keeps what is there.
// - Particles (ParticleRenderer) after the opaque meshes.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backends/sdl_gl/GpuMesh.h"
#include "platform/backends/sdl_gl/ParticleRenderer.h"
#include "platform/backends/sdl_gl/ShaderProgram.h"
#include "platform/backends/sdl_gl/SkyRenderer.h"
#include "platform/backends/sdl_gl/TextureCache.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

namespace engine::sdl_gl {

class SceneRenderer {
 public:
  static constexpr int kMaxDirectional = 2;
  static constexpr int kMaxLocal = 8;

  explicit SceneRenderer(TextureCache& textures);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Advances particles by dt game seconds and draws the frame into the bound target of size.
  void Draw(const Camera& camera, glm::ivec2 size, float dt);

  // What the last Draw did (for tests and the benchmark).
  struct Stats {
    int drawn = 0;   // mesh renderers drawn
    int culled = 0;  // outside the view
    int lights = 0;  // directional + local lights used
    std::size_t particles = 0;
  };
  const Stats& stats() const { return stats_; }

 private:
  struct Batch {
    GpuMesh* mesh;
    const Material* material;
    std::vector<MeshInstance> instances;
  };
  struct Blended {
    float distance;
    GpuMesh* mesh;
    const Material* material;
    MeshInstance instance;
  };

  GpuMesh* MeshFor(const std::string& name);
  void SetLights(const glm::mat4& viewProjection, const glm::vec3& cameraPosition);
  void SetMaterial(const Material& material);

  TextureCache& textures_;
  ShaderProgram program_;
  SkyRenderer sky_;
  ParticleRenderer particles_;
  std::map<std::string, std::unique_ptr<GpuMesh>> meshes_;
  std::set<std::string> warnedMeshes_;
  std::map<std::pair<GpuMesh*, const Material*>, Batch> batches_;
  std::vector<Blended> blended_;
  glm::vec3 sunDirection_{0}, sunColor_{1};
  Stats stats_;
};

}  // namespace engine::sdl_gl
