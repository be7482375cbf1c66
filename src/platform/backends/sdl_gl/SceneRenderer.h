#pragma once
// Draws the 3D scene as one camera sees it: a forward renderer for low-poly scenes.
//
// - Meshes: every enabled MeshRenderer on an active object whose bounding sphere is in the
//   view, instanced by (mesh, material). Colour = material colour x renderer colour x main
//   texture; alpha below 1 draws blended after the opaque meshes, far to near. Material shader
//   "Unlit" skips lighting; float properties: _Emission (glow, 0..), _TilingX/_TilingY (texture
//   repeats, default 1). A mesh name that is not a primitive draws as a box (one warning).
// - Lights: ambient (RenderSettings::ambientLight, or the sky material's own: SkyRenderer), up to
// kMaxDirectional directional lights and
//   the kMaxLocal point and spot lights whose range reaches into the view, spot lights (head
//   lights) first, then the nearest the camera (colour x intensity, smooth falloff to zero at
//   the range, spot cone of spotAngle); each mesh is lit by the first kMaxPerMesh of those, in
//   that order, whose range reaches it. Each count of lights has its own program with exact
//   loop bounds; each instance names its own lights, so meshes of one material lit by as many
//   lights draw together, whichever lights those are. A box or plane larger than
//   kTileSize that some local light reaches is drawn as tiles (TiledMesh), each lit only by the
//   lights that reach it: a street lamp costs the pixels round it, not the whole ground's. A
//   mesh large on the screen whose lights reach only parts of it draws in scissored pieces, each
//   lit by the lights that reach into it (LightRegions), where the pixels saved pay for the
//   extra draws.
// - Each opaque mesh draws once, near to far within a batch.
// - A mesh wholly behind the opaque boxes in view (OcclusionGrid, worked out on the CPU) is not
//   drawn at all, nor is a hidden tile of a tiled mesh.
// - Rain: while a "rain" ParticleEffect plays, faces turned up are wet: darker, mirroring each
//   light in a highlight toward the eye and the sky's horizon at grazing angles; the sky is
//   overcast.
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

#include "platform/backends/sdl_gl/GpuMesh.h"
#include "platform/backends/sdl_gl/LightRegions.h"
#include "platform/backends/sdl_gl/OcclusionGrid.h"
#include "platform/backends/sdl_gl/ParticleRenderer.h"
#include "platform/backends/sdl_gl/RenderTarget.h"
#include "platform/backends/sdl_gl/ShaderProgram.h"
#include "platform/backends/sdl_gl/SkyRenderer.h"
#include "platform/backends/sdl_gl/TextureCache.h"
#include "platform/backends/sdl_gl/TiledMesh.h"
#include "platform/render/Frustum.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

namespace engine::sdl_gl {

class SceneRenderer {
 public:
  static constexpr int kMaxDirectional = 2;
  static constexpr int kMaxLocal = 32;       // point and spot lights in the frame
  static constexpr int kMaxPerMesh = 4;      // of those, lighting one mesh (or tile)
  static constexpr float kTileSize = 20.0f;  // metres, the largest side of a tile
  // A mesh draws in pieces when each extra draw saves at least this many pixels times lights.
  static constexpr long kPixelLightsPerDraw = 4096;
  // Alpha from which a mesh is opaque: drawn with the depth test and writing depth.
  static constexpr float kOpaque = 0.999f;

  explicit SceneRenderer(TextureCache& textures);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Advances particles by dt game seconds and draws the frame into target (bound on return).
  void Draw(const Camera& camera, const RenderTarget& target, float dt);

  // What the last Draw did (for tests and the benchmark).
  struct Stats {
    int drawn = 0;     // mesh renderers drawn
    int culled = 0;    // outside the view
    int occluded = 0;  // in the view, wholly behind opaque boxes (OcclusionGrid)
    int lights = 0;    // directional + local lights used
    int drawCalls = 0;
    std::size_t particles = 0;
  };
  const Stats& stats() const { return stats_; }

 private:
  struct LightData {
    float distance;  // from the camera
    glm::vec4 position, color, spot;
  };
  struct Instance {
    float distance;  // from the camera
    MeshInstance instance;
  };
  struct Batch {
    GpuMesh* mesh = nullptr;
    int firstIndex = 0, indexCount = -1;  // the mesh's triangles drawn (-1: all)
    const Material* material = nullptr;
    int points = 0, spots = 0;   // local lights per instance (each names its own)
    LightRegions::Rect scissor;  // empty: the whole target
    std::vector<Instance> instances;
    std::size_t first = 0;  // where they are in the frame's instance buffer
  };
  struct Visible {  // a renderer in the view
    GpuMesh* mesh;
    const Material* material;
    bool plane;
    glm::vec3 center;  // of its bounding sphere
    float radius;
    MeshInstance instance;
  };
  struct Blended {
    float distance;
    GpuMesh* mesh;
    const Material* material;
    int points, spots;
    MeshInstance instance;
    std::size_t first = 0;
  };
  struct ProgramKey {
    int directional = 0, points = 0, spots = 0;
    bool textured = false, unlit = false, fog = false, wet = false;
    auto operator<=>(const ProgramKey&) const = default;
  };
  struct FrameUniforms {
    glm::mat4 viewProjection;
    glm::vec3 eye;
  };

  using BatchKey =
      std::tuple<GpuMesh*, int, int, const Material*, int, int, std::tuple<int, int, int, int>>;

  GpuMesh* MeshFor(const std::string& name);
  TiledMesh& TiledFor(bool plane, glm::ivec3 cells);
  void AddOpaque(GpuMesh* mesh, int firstIndex, int indexCount, const Material* material,
                 unsigned lights, float distance, const MeshInstance& instance,
                 const LightRegions::Rect& scissor = {});
  // Triangles of a mesh and the box in its space that holds them.
  struct Part {
    GpuMesh* mesh;
    int firstIndex, indexCount;
    glm::vec3 boundsMin, boundsMax;
    bool boxSurface;  // the triangles lie on the box's faces
  };
  // A part lit by lights: in one draw, or in scissored pieces by the lights that reach into them.
  void AddLit(const Part& part, const Material& material, unsigned lights, float distance,
              const MeshInstance& instance);
  // A large box or plane as runs of neighbouring visible tiles that the same lights reach.
  void AddTiled(TiledMesh& tiled, const glm::mat4& model, glm::vec3 extent,
                const Material& material, const MeshInstance& instance, float distance,
                const Frustum& frustum);
  // The program for these lights and material features, made on first use.
  ShaderProgram& LitProgram(const ProgramKey& key);
  void GatherLights(const Frustum& frustum, const glm::vec3& camera);
  // Where the gathered lights reach on a target of size seen through viewProjection from eye.
  void GatherLightRegions(const glm::mat4& viewProjection, glm::ivec2 size, glm::vec3 eye);
  // The local lights whose range reaches a bounding sphere.
  unsigned LightsReaching(const glm::vec3& center, float radius) const;
  // Names the local lights of mask in instance (points first, then spots), and counts them.
  void NameLights(unsigned mask, MeshInstance& instance, int& points, int& spots) const;
  // Binds and sets up the program for a material lit by the frame's directional lights and,
  // per instance, this many local ones.
  void UseProgram(int points, int spots, const Material& material, const FrameUniforms& frame);

  TextureCache& textures_;
  std::map<ProgramKey, std::unique_ptr<ShaderProgram>> programs_;
  ShaderProgram* program_ = nullptr;  // this frame's
  SkyRenderer sky_;
  ParticleRenderer particles_;
  std::map<std::string, std::unique_ptr<GpuMesh>> meshes_;
  GpuMesh* boxMesh_ = nullptr;  // the primitives whose triangles are their bounds' faces
  GpuMesh* planeMesh_ = nullptr;
  std::set<std::string> warnedMeshes_;
  std::map<std::tuple<bool, int, int, int>, std::unique_ptr<TiledMesh>> tiled_;
  std::map<BatchKey, Batch> batches_;
  std::vector<const Batch*> colorOrder_;  // this frame's batches in the colour pass's order
  std::vector<Blended> blended_;
  std::vector<Visible> visible_;              // this frame's
  OcclusionGrid occlusion_;                   // what this frame's opaque boxes hide
  std::vector<MeshInstance> frameInstances_;  // every instance of the frame, batch by batch
  unsigned instanceBuffer_ = 0;
  std::vector<LightData> directional_, locals_;
  LightRegions regions_;   // locals_'s reach on the screen
  unsigned spotMask_ = 0;  // bit i: locals_[i] is a spot light
  std::vector<glm::vec4> localPosition_, localColor_, localSpot_;  // locals_ in the shader's form
  glm::vec3 sunDirection_{0}, sunColor_{1};
  glm::vec3 ambient_{0};  // this frame's: the scene's, or the sky's own
  bool wet_ = false;      // this frame's: rain falls
  glm::vec3 wetSky_{0};
  Stats stats_;
};

}  // namespace engine::sdl_gl
