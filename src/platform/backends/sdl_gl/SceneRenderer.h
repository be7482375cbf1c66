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
//   (colour x intensity, smooth falloff to zero at the range, spot cone of spotAngle); each
//   mesh is lit by the kMaxPerMesh of those nearest the camera whose range reaches it. Each
//   count of lights has its own program with exact loop bounds.
// - Depth first, then colour: each visible pixel is shaded once.
// - Fog (RenderSettings::fog): exponential squared with fogDensity, toward fogColor.
// - Background by the camera's clearFlags: "Skybox" draws the RenderSettings::skybox material
//   (SkyRenderer) or clears to backgroundColor when none is set, "SolidColor" clears to
//   backgroundColor, "DepthOnly" keeps what is there.
// - Particles (ParticleRenderer) after the opaque meshes.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backends/sdl_gl/Frustum.h"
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
  static constexpr int kMaxLocal = 8;    // point and spot lights in the frame
  static constexpr int kMaxPerMesh = 4;  // of those, lighting one mesh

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
  struct LightData {
    float distance;  // from the camera
    glm::vec4 position, color, spot;
  };
  struct Batch {
    GpuMesh* mesh = nullptr;
    const Material* material = nullptr;
    unsigned lights = 0;  // bit i: local light i reaches these meshes
    std::vector<std::pair<float, MeshInstance>> instances;  // with their distance
    std::size_t first = 0;  // where they are in the frame's instance buffer
  };
  struct Blended {
    float distance;
    GpuMesh* mesh;
    const Material* material;
    unsigned lights;
    MeshInstance instance;
    std::size_t first = 0;
  };
  struct ProgramKey {
    int directional = 0, local = 0;
    bool textured = false, unlit = false, fog = false;
    auto operator<=>(const ProgramKey&) const = default;
  };
  struct FrameUniforms {
    glm::mat4 viewProjection;
    glm::vec3 eye;
  };

  GpuMesh* MeshFor(const std::string& name);
  // The program for these lights and material features, made on first use.
  ShaderProgram& LitProgram(const ProgramKey& key);
  void GatherLights(const Frustum& frustum, const glm::vec3& camera);
  // The local lights whose range reaches a bounding sphere.
  unsigned LightsReaching(const glm::vec3& center, float radius) const;
  // Binds and sets up the program for a material lit by the frame's directional lights and
  // these local ones.
  void UseProgram(unsigned lightMask, const Material& material, const FrameUniforms& frame);

  TextureCache& textures_;
  ShaderProgram depthProgram_;
  std::map<ProgramKey, std::unique_ptr<ShaderProgram>> programs_;
  ShaderProgram* program_ = nullptr;  // this frame's
  SkyRenderer sky_;
  ParticleRenderer particles_;
  std::map<std::string, std::unique_ptr<GpuMesh>> meshes_;
  std::set<std::string> warnedMeshes_;
  std::map<std::tuple<GpuMesh*, const Material*, unsigned>, Batch> batches_;
  std::vector<Blended> blended_;
  std::vector<MeshInstance> frameInstances_;  // every instance of the frame, batch by batch
  unsigned instanceBuffer_ = 0;
  std::vector<LightData> directional_, locals_;
  glm::vec3 sunDirection_{0}, sunColor_{1};
  Stats stats_;
};

}  // namespace engine::sdl_gl
