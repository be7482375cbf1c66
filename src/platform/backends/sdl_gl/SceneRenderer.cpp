#include "platform/backends/sdl_gl/SceneRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "platform/backends/sdl_gl/GlApi.h"
#include "platform/backends/sdl_gl/PrimitiveMeshes.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"

namespace engine::sdl_gl {
namespace {

// The lit programs' vertex and fragment sources get the same defines (see kFragment). Each
// instance names its local lights (aLights: indices into the frame's arrays, points first, then
// spots); the vertex stage hands their data to the fragment stage unchanged (flat), so one draw
// covers meshes lit by different lights. Every lit program places vertices with the same
// expression (invariant): the tiles and pieces of one mesh, drawn by programs for different
// lights, meet without cracks or depth steps.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec2 uTiling;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;  // the instance's: the same at every vertex, so not interpolated
#if POINTS + SPOTS
layout(location = 8) in vec4 aLights;
uniform vec4 uLocalPosition[MAX_LOCAL];  // xyz, w: 1 / range^2
uniform vec4 uLocalColor[MAX_LOCAL];     // rgb, a: 1 / the width of the cone's soft edge
flat out vec4 vLightPosition[POINTS + SPOTS];
flat out vec4 vLightColor[POINTS + SPOTS];
#endif
#if SPOTS
uniform vec4 uLocalSpot[MAX_LOCAL];  // xyz: cone axis, w: cos of the half angle
flat out vec4 vLightSpot[SPOTS];
#endif
invariant gl_Position;
void main() {
#if POINTS + SPOTS
  for (int i = 0; i < POINTS + SPOTS; ++i) {
    int k = int(aLights[i]);
    vLightPosition[i] = uLocalPosition[k];
    vLightColor[i] = uLocalColor[k];
  }
#endif
#if SPOTS
  for (int i = 0; i < SPOTS; ++i) vLightSpot[i] = uLocalSpot[int(aLights[POINTS + i])];
#endif
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // The inverse transpose of a rotation-and-scale matrix, without inverting: scale the normal
  // by 1 / scale^2 per axis, then transform it like a direction.
  mat3 m = mat3(aModel);
  vNormal = m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])));
  vUv = aUv * uTiling;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

// Each program is this source with its own DIRECTIONAL, POINTS and SPOTS (the numbers of
// lights) and TEXTURED, UNLIT, FOG and WET (0 or 1) defined (see LitProgram): the software
// renderer runs every instruction of a shader, branches and loop turns not taken included, so
// each variant holds only what it uses and its loops have exact bounds. The local lights come
// points first, then spots.
const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
uniform float uEmission;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uDirectional[DIRECTIONAL + 1];  // xyz: where the light travels
uniform vec4 uDirectionalColor[DIRECTIONAL + 1];
#if POINTS + SPOTS
flat in vec4 vLightPosition[POINTS + SPOTS];
flat in vec4 vLightColor[POINTS + SPOTS];
#endif
#if SPOTS
flat in vec4 vLightSpot[SPOTS];
#endif
uniform vec3 uFogColor;
uniform float uFogFactor;                // density^2 * log2(e)
uniform vec3 uWetSky;                    // what a wet surface mirrors of the sky
out vec4 fragColor;
#if WET
// The highlights' powers by repeated squaring: a few multiplies, where pow() costs a logarithm
// and an exponential on the software renderer.
float Pow48(float x) {
  float x4 = (x * x) * (x * x), x16 = (x4 * x4) * (x4 * x4);
  return x16 * x16 * x16;
}
float Pow64(float x) {
  float x4 = (x * x) * (x * x), x16 = (x4 * x4) * (x4 * x4);
  return (x16 * x16) * (x16 * x16);
}
#endif
void main() {
#if TEXTURED
  vec4 base = texture(uTexture, vUv) * vColor;
#else
  vec4 base = vColor;
#endif
#if UNLIT
  vec3 color = base.rgb;
#else
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  // A touch of sky light from above keeps faces that no lamp reaches readable.
  vec3 light = uAmbient * (0.8 + 0.2 * n.y);
#if WET
  // Rain: faces turned up are darker and mirror each light in a sharp highlight toward the eye.
  vec3 toEye = normalize(uCameraPosition - vWorld);
  vec3 shine = vec3(0.0);
#endif
  for (int i = 0; i < DIRECTIONAL; ++i) {
    light += uDirectionalColor[i].rgb * max(dot(n, -uDirectional[i].xyz), 0.0);
#if WET
    shine += uDirectionalColor[i].rgb *
             Pow64(max(dot(n, normalize(toEye - uDirectional[i].xyz)), 0.0));
#endif
  }
#if POINTS + SPOTS
  for (int i = 0; i < POINTS + SPOTS; ++i) {
    vec3 toLight = vLightPosition[i].xyz - vWorld;
    float d2 = max(dot(toLight, toLight), 1e-8);
    vec3 l = toLight * inversesqrt(d2);
    float near = max(1.0 - d2 * vLightPosition[i].w, 0.0);  // (1 - (d/range)^2)^2: 0 at range
    near *= near;
#if SPOTS
    // Spots: inside the cone 1, fading to 0 across its edge.
    if (i >= POINTS) {
      vec4 spot = vLightSpot[max(i - POINTS, 0)];
      near *= clamp((-dot(l, spot.xyz) - spot.w) * vLightColor[i].a, 0.0, 1.0);
    }
#endif
    light += vLightColor[i].rgb * (near * max(dot(n, l), 0.0));
#if WET
    shine += vLightColor[i].rgb * (near * Pow48(max(dot(n, normalize(l + toEye)), 0.0)));
#endif
  }
#endif
  vec3 color = base.rgb * (light + uEmission);
#if WET
  float wet = clamp(n.y, 0.0, 1.0);
  color = color * (1.0 - 0.4 * wet) + (shine * 1.5 + uWetSky * (1.0 - dot(toEye, n))) * wet;
#endif
#endif
#if FOG
  vec3 v = vWorld - uCameraPosition;
  color = mix(uFogColor, color, exp2(-dot(v, v) * uFogFactor));  // exp(-(density * d)^2)
#endif
  fragColor = vec4(color, base.a);
}
)";

float MaxScale(const glm::mat4& m) {
  return std::max(
      {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures) : textures_(textures) {
  glGenBuffers(1, &instanceBuffer_);
  boxMesh_ = MeshFor("box");
  planeMesh_ = MeshFor("plane");
}

ShaderProgram& SceneRenderer::LitProgram(const ProgramKey& key) {
  auto& p = programs_[key];
  if (!p) {
    auto define = [](const char* name, int value) {
      return std::string("#define ") + name + " " + std::to_string(value) + "\n";
    };
    const std::string defines = "#version 330 core\n" + define("MAX_LOCAL", kMaxLocal) +
                                define("DIRECTIONAL", key.directional) +
                                define("POINTS", key.points) + define("SPOTS", key.spots) +
                                define("TEXTURED", key.textured) + define("UNLIT", key.unlit) +
                                define("FOG", key.fog) + define("WET", key.wet);
    p = std::make_unique<ShaderProgram>("scene", (defines + kVertex).c_str(),
                                        (defines + kFragment).c_str());
  }
  return *p;
}

SceneRenderer::~SceneRenderer() {
  glDeleteBuffers(1, &instanceBuffer_);
}

GpuMesh* SceneRenderer::MeshFor(const std::string& name) {
  auto it = meshes_.find(name);
  if (it != meshes_.end()) return it->second.get();
  auto data = PrimitiveMeshes::Make(name);
  if (!data) {
    if (warnedMeshes_.insert(name).second)
      Log::Warning("mesh '" + name +
                   "' is not a primitive (box, cylinder, sphere, plane, "
                   "capsule): drawn as a box");
    return MeshFor("box");
  }
  return meshes_.emplace(name, std::make_unique<GpuMesh>(*data)).first->second.get();
}

TiledMesh& SceneRenderer::TiledFor(bool plane, glm::ivec3 cells) {
  auto& t = tiled_[{plane, cells.x, cells.y, cells.z}];
  if (!t) t = std::make_unique<TiledMesh>(plane, cells);
  return *t;
}

void SceneRenderer::AddOpaque(GpuMesh* mesh, int firstIndex, int indexCount,
                              const Material* material, unsigned lights, float distance,
                              const MeshInstance& instance, const LightRegions::Rect& scissor) {
  MeshInstance lit = instance;
  int points = 0, spots = 0;
  if (material && material->shader != "Unlit") NameLights(lights, lit, points, spots);
  Batch& batch = batches_[{mesh,
                           firstIndex,
                           indexCount,
                           material,
                           points,
                           spots,
                           {scissor.x0, scissor.y0, scissor.x1, scissor.y1}}];
  batch.mesh = mesh;
  batch.firstIndex = firstIndex;
  batch.indexCount = indexCount;
  batch.material = material;
  batch.points = points;
  batch.spots = spots;
  batch.scissor = scissor;
  batch.instances.push_back({distance, lit});
}

void SceneRenderer::AddLit(const Part& part, const Material& material, unsigned lights,
                           float distance, const MeshInstance& instance) {
  GpuMesh* mesh = part.mesh;
  if (lights) {
    const std::vector<LightRegions::Piece>& pieces =
        regions_.Split(instance.model, part.boundsMin, part.boundsMax, lights, part.boxSurface);
    // Lights that reach nowhere on the mesh's part of the screen are left out in any case.
    unsigned reaching = 0;
    for (const LightRegions::Piece& p : pieces) reaching |= p.lights;
    long saved = 0;  // pixels times lights, against one draw with every reaching light
    for (const LightRegions::Piece& p : pieces)
      saved += p.rect.area() * (std::popcount(reaching) - std::popcount(p.lights));
    if (pieces.size() > 1 && saved >= kPixelLightsPerDraw * static_cast<long>(pieces.size() - 1)) {
      for (const LightRegions::Piece& p : pieces)
        AddOpaque(mesh, part.firstIndex, part.indexCount, &material, p.lights, distance, instance,
                  p.rect);
      return;
    }
    lights = reaching;
  }
  AddOpaque(mesh, part.firstIndex, part.indexCount, &material, lights, distance, instance);
}

void SceneRenderer::AddTiled(TiledMesh& tiled, const glm::mat4& model, glm::vec3 extent,
                             const Material& material, const MeshInstance& instance, float distance,
                             const Frustum& frustum) {
  const float radius = 0.5f * glm::length(extent / glm::vec3(tiled.cells()));
  int first = 0, end = 0;  // the open run of indices
  unsigned runLights = 0;
  glm::vec3 runMin(0), runMax(0);  // the box round the run's tiles
  auto flush = [&] {
    if (end > first)
      AddLit({&tiled.mesh(), first, end - first, runMin, runMax, true}, material, runLights,
             distance, instance);
    first = end = 0;
  };
  auto extend = [&](const TiledMesh::Tile& tile) {
    end = tile.firstIndex + tile.indexCount;
    runMin = glm::min(runMin, tiled.TileMin(tile));
    runMax = glm::max(runMax, tiled.TileMax(tile));
  };
  for (const TiledMesh::Tile& tile : tiled.tiles()) {
    const glm::vec3 center(model * glm::vec4(tile.center, 1.0f));
    if (!frustum.Intersects(center, radius)) {
      // An open run goes on through tiles out of view (clipped away, they cost a few
      // vertices): fewer, longer draws.
      if (end > first) extend(tile);
      continue;
    }
    // A hidden tile would cost its pixels' depth tests: it ends the run.
    if (occlusion_.Hidden(model, tiled.TileMin(tile), tiled.TileMax(tile))) {
      flush();
      continue;
    }
    const unsigned lights = LightsReaching(center, radius);
    if (end > first && (lights != runLights || tile.firstIndex != end)) flush();
    if (end == first) {
      first = tile.firstIndex;
      runLights = lights;
      runMin = tiled.TileMin(tile);
      runMax = tiled.TileMax(tile);
    }
    extend(tile);
  }
  flush();
}

void SceneRenderer::GatherLights(const Frustum& frustum, const glm::vec3& camera) {
  directional_.clear();
  locals_.clear();
  sunDirection_ = glm::vec3(0);
  for (const Light* light : Light::All()) {
    if (!light->isActiveAndEnabled()) continue;
    const Transform& t = light->transform();
    const glm::vec4 color(glm::vec3(light->color) * light->intensity, 1.0f);
    if (light->type == "Directional") {
      if (static_cast<int>(directional_.size()) == kMaxDirectional) continue;
      if (directional_.empty()) {
        sunDirection_ = t.forward();
        sunColor_ = glm::vec3(light->color);
      }
      directional_.push_back({0, glm::vec4(t.forward(), 0.0f), color, {}});
    } else {
      const glm::vec3 p = t.position();
      if (light->range <= 0 || !frustum.Intersects(p, light->range)) continue;
      // The shader's form: 1 / range^2; the cone's cos and 1 / the width of its soft edge (the
      // inner quarter of the angle's cos range), or axis 0 and cos -1 for a point light.
      glm::vec4 spot(0, 0, 0, -1), shaded(glm::vec3(color), 1.0f);
      if (light->type == "Spot") {
        const float outer = std::cos(glm::radians(light->spotAngle * 0.5f));
        spot = glm::vec4(t.forward(), outer);
        shaded.a = 1.0f / std::max((1.0f - outer) * 0.25f, 1e-4f);
      }
      locals_.push_back({glm::length(p - camera), glm::vec4(p, light->range), shaded, spot});
    }
  }
  // Spot lights (the vehicles' head lights) first, then by distance from the camera: a lamp
  // nearer the camera must not take a head light's place on the road it lights.
  std::sort(locals_.begin(), locals_.end(), [](const LightData& a, const LightData& b) {
    const bool spotA = a.spot.w > -1.0f, spotB = b.spot.w > -1.0f;
    return spotA != spotB ? spotA : a.distance < b.distance;
  });
  if (locals_.size() > kMaxLocal) locals_.resize(kMaxLocal);
  spotMask_ = 0;
  localPosition_.clear();
  localColor_.clear();
  localSpot_.clear();
  for (std::size_t i = 0; i < locals_.size(); ++i) {
    if (locals_[i].spot.w > -1.0f) spotMask_ |= 1u << i;
    const glm::vec4& p = locals_[i].position;
    localPosition_.emplace_back(glm::vec3(p), 1.0f / (p.w * p.w));
    localColor_.push_back(locals_[i].color);
    localSpot_.push_back(locals_[i].spot);
  }
  stats_.lights = static_cast<int>(directional_.size() + locals_.size());
}

void SceneRenderer::GatherLightRegions(const glm::mat4& viewProjection, glm::ivec2 size,
                                       glm::vec3 eye) {
  regions_.Begin(viewProjection, size, eye);
  for (const LightData& l : locals_) {
    if (l.spot.w > -1.0f)
      regions_.AddSpot(glm::vec3(l.position), glm::vec3(l.spot), l.position.w, l.spot.w);
    else
      regions_.AddPoint(glm::vec3(l.position), l.position.w);
  }
}

unsigned SceneRenderer::LightsReaching(const glm::vec3& center, float radius) const {
  unsigned mask = 0;
  int n = 0;
  // locals_ runs spots first, then from the camera outward: the lights a player notices first
  // win.
  for (std::size_t i = 0; i < locals_.size() && n < kMaxPerMesh; ++i) {
    const glm::vec4& p = locals_[i].position;
    const float reach = radius + p.w;
    const glm::vec3 d = glm::vec3(p) - center;
    if (glm::dot(d, d) >= reach * reach) continue;
    const glm::vec4& spot = locals_[i].spot;
    if (spot.w > -1.0f) {
      // A spot light reaches the sphere only if the sphere meets its cone: not wholly behind
      // the light, and nearer the cone than its radius.
      const float along = -glm::dot(d, glm::vec3(spot));
      if (along < -radius) continue;
      const float across = std::sqrt(std::max(glm::dot(d, d) - along * along, 0.0f));
      const float sine = std::sqrt(std::max(1.0f - spot.w * spot.w, 0.0f));
      if (spot.w * across - along * sine > radius) continue;
    }
    mask |= 1u << i;
    ++n;
  }
  return mask;
}

void SceneRenderer::NameLights(unsigned mask, MeshInstance& instance, int& points,
                               int& spots) const {
  // Points first, then spots (the shader's order).
  int n = 0;
  for (const bool spot : {false, true})
    for (unsigned m = mask; m && n < kMaxPerMesh; m &= m - 1) {
      const int i = std::countr_zero(m);
      if (((spotMask_ >> i) & 1u) != static_cast<unsigned>(spot)) continue;
      instance.lights[n++] = static_cast<float>(i);
      ++(spot ? spots : points);
    }
}

void SceneRenderer::UseProgram(int points, int spots, const Material& m,
                               const FrameUniforms& frame) {
  const bool unlit = m.shader == "Unlit";
  const int directional = unlit ? 0 : static_cast<int>(directional_.size());
  const ProgramKey key{directional,         points,        spots, !m.mainTexture.empty(), unlit,
                       RenderSettings::fog, wet_ && !unlit};
  program_ = &LitProgram(key);
  program_->Use();
  program_->Set("uViewProjection", frame.viewProjection);
  program_->Set("uTiling", glm::vec2(m.HasFloat("_TilingX") ? m.GetFloat("_TilingX") : 1.0f,
                                     m.HasFloat("_TilingY") ? m.GetFloat("_TilingY") : 1.0f));
  if (key.textured) {
    program_->Set("uTexture", 0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(m.mainTexture).id);
  }
  if (key.fog || key.wet) program_->Set("uCameraPosition", frame.eye);
  if (key.wet) program_->Set("uWetSky", wetSky_);
  if (key.fog) {
    program_->Set("uFogColor", glm::vec3(RenderSettings::fogColor));
    program_->Set("uFogFactor",
                  RenderSettings::fogDensity * RenderSettings::fogDensity * 1.44269504f);
  }
  if (unlit) return;
  program_->Set("uAmbient", ambient_);
  program_->Set("uEmission", m.GetFloat("_Emission"));
  if (directional) {
    glm::vec4 dir[kMaxDirectional], dirColor[kMaxDirectional];
    for (int i = 0; i < directional; ++i) {
      dir[i] = directional_[static_cast<std::size_t>(i)].position;
      dirColor[i] = directional_[static_cast<std::size_t>(i)].color;
    }
    program_->Set("uDirectional", dir, directional);
    program_->Set("uDirectionalColor", dirColor, directional);
  }
  if (points + spots) {
    const int n = static_cast<int>(locals_.size());
    program_->Set("uLocalPosition", localPosition_.data(), n);
    program_->Set("uLocalColor", localColor_.data(), n);
    if (spots) program_->Set("uLocalSpot", localSpot_.data(), n);
  }
}

void SceneRenderer::Draw(const Camera& camera, const RenderTarget& target, float dt) {
  stats_ = {};
  const glm::ivec2 size = target.size();
  const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
  const glm::mat4 view = camera.ViewMatrix();
  const glm::mat4 projection = camera.ProjectionMatrix(aspect);
  const glm::mat4 viewProjection = projection * view;
  const glm::vec3 eye = camera.transform().position();

  const Material* sky = nullptr;
  if (camera.clearFlags == "Skybox" && !RenderSettings::skybox.empty())
    sky = &MaterialLibrary::Get(RenderSettings::skybox);
  // The sky covers every pixel before anything else draws: the colour needs no clear then, and
  // the depth is cleared after it (the sky draws in a framebuffer of its own).
  if (camera.clearFlags == "DepthOnly") {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else if (!sky) {
    const glm::vec4 bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  const Frustum frustum(viewProjection);
  GatherLights(frustum, eye);
  GatherLightRegions(viewProjection, size, eye);
  // Rain wets the streets while a rain effect plays.
  wet_ = std::any_of(ParticleEffect::All().begin(), ParticleEffect::All().end(),
                     [](const ParticleEffect* e) {
                       return e->kind == "rain" && e->isPlaying() && e->isActiveAndEnabled();
                     });
  ambient_ = glm::vec3(RenderSettings::ambientLight);
  if (!RenderSettings::skybox.empty())
    ambient_ = SkyRenderer::Ambient(MaterialLibrary::Get(RenderSettings::skybox), ambient_);
  // A wet face mirrors the sky near the horizon: its horizon colour, dimmed.
  wetSky_ =
      (sky ? SkyRenderer::FromMaterial(*sky).horizon : glm::vec3(camera.backgroundColor)) * 0.35f;

  // Gather: the renderers in view, the opaque boxes among them drawn into the occlusion grid;
  // then those that show past the boxes into batches by mesh, material and the lights that
  // reach them (opaque), or into the blended list.
  for (auto& [key, batch] : batches_) batch.instances.clear();
  blended_.clear();
  visible_.clear();
  occlusion_.Begin(viewProjection, eye);
  for (const MeshRenderer* r : MeshRenderer::All()) {
    if (!r->isActiveAndEnabled()) continue;
    GpuMesh* mesh = MeshFor(r->mesh);
    const glm::mat4 model = r->transform().localToWorld();
    const glm::vec3 center(model[3]);
    const float radius = mesh->boundingRadius() * MaxScale(model);
    if (!frustum.Intersects(center, radius)) {
      ++stats_.culled;
      continue;
    }
    const Material& material = r->sharedMaterial();
    const MeshInstance instance{model, material.color * r->color};
    visible_.push_back({mesh, &material, mesh == planeMesh_, center, radius, instance});
    if (mesh == boxMesh_ && instance.color.a >= kOpaque)
      occlusion_.AddBox(model, mesh->boundsMin(), mesh->boundsMax());
  }
  for (const Visible& v : visible_) {
    const glm::mat4& model = v.instance.model;
    if (occlusion_.Hidden(model, v.mesh->boundsMin(), v.mesh->boundsMax())) {
      ++stats_.occluded;
      continue;
    }
    ++stats_.drawn;
    const Material& material = *v.material;
    const unsigned lights = LightsReaching(v.center, v.radius);
    const float distance = glm::length(v.center - eye);
    if (v.instance.color.a < kOpaque) {
      Blended b{distance, v.mesh, &material, 0, 0, v.instance};
      if (material.shader != "Unlit") NameLights(lights, b.instance, b.points, b.spots);
      blended_.push_back(b);
    } else if (lights && v.radius > kTileSize && (v.plane || v.mesh == boxMesh_)) {
      const glm::vec3 extent(glm::length(glm::vec3(model[0])),
                             v.plane ? 0.0f : glm::length(glm::vec3(model[1])),
                             glm::length(glm::vec3(model[2])));
      const glm::ivec3 cells = glm::clamp(glm::ivec3(glm::ceil(extent / kTileSize)), 1, 64);
      AddTiled(TiledFor(v.plane, cells), model, extent, material, v.instance, distance, frustum);
    } else {
      AddLit(
          {v.mesh, 0, -1, v.mesh->boundsMin(), v.mesh->boundsMax(), v.mesh == boxMesh_ || v.plane},
          material, lights, distance, v.instance);
    }
  }
  std::erase_if(batches_, [](const auto& entry) { return entry.second.instances.empty(); });

  // One upload of every instance of the frame, opaque batches near to far (what is near hides
  // what is drawn after it from shading), then the blended ones far to near.
  frameInstances_.clear();
  for (auto& [key, batch] : batches_) {
    std::sort(batch.instances.begin(), batch.instances.end(),
              [](const Instance& a, const Instance& b) { return a.distance < b.distance; });
    batch.first = frameInstances_.size();
    for (const Instance& i : batch.instances) frameInstances_.push_back(i.instance);
  }
  std::sort(blended_.begin(), blended_.end(),
            [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
  for (Blended& b : blended_) {
    b.first = frameInstances_.size();
    frameInstances_.push_back(b.instance);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(frameInstances_.size() * sizeof(MeshInstance)),
               frameInstances_.data(), GL_STREAM_DRAW);

  if (sky) {
    sky_.Draw(*sky, view, projection, sunDirection_, sunColor_, wet_, target);
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // outward faces wind clockwise on screen in this left-handed world
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  // Equal depths pass: the pieces and tiles of one mesh meet where they join.
  glDepthFunc(GL_LEQUAL);
  const FrameUniforms frame{viewProjection, eye};
  // The colour pass by program, then material and lights: the software renderer's cost per
  // draw grows with each change of program and uniforms, and a run of batches that differ only
  // in their mesh sets them once.
  colorOrder_.clear();
  for (const auto& [key, b] : batches_) colorOrder_.push_back(&b);
  std::sort(colorOrder_.begin(), colorOrder_.end(), [this](const Batch* a, const Batch* b) {
    auto key = [this](const Batch* x) {
      return std::make_tuple(x->points, x->spots, x->material->shader,
                             x->material->mainTexture.empty(), x->material, x->mesh, x->firstIndex,
                             x->scissor.x0, x->scissor.y0);
    };
    return key(a) < key(b);
  });
  const Batch* previous = nullptr;
  bool scissored = false;
  for (const Batch* b : colorOrder_) {
    if (!previous || b->material != previous->material || b->points != previous->points ||
        b->spots != previous->spots)
      UseProgram(b->points, b->spots, *b->material, frame);
    previous = b;
    if (!b->scissor.empty()) {
      if (!scissored) glEnable(GL_SCISSOR_TEST);
      scissored = true;
      glScissor(b->scissor.x0, b->scissor.y0, b->scissor.x1 - b->scissor.x0,
                b->scissor.y1 - b->scissor.y0);
    } else if (scissored) {
      glDisable(GL_SCISSOR_TEST);
      scissored = false;
    }
    b->mesh->Draw(instanceBuffer_, b->first, static_cast<int>(b->instances.size()), b->firstIndex,
                  b->indexCount);
  }
  if (scissored) glDisable(GL_SCISSOR_TEST);
  stats_.drawCalls = static_cast<int>(colorOrder_.size() + blended_.size());
  glDepthFunc(GL_LESS);
  glFlush();

  particles_.Update(dt, eye);
  particles_.Draw(viewProjection, eye);
  stats_.particles = particles_.particleCount();

  if (!blended_.empty()) {
    // The sky and the particles draw both faces: translucent meshes show only their front ones.
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Blended& b : blended_) {
      UseProgram(b.points, b.spots, *b.material, frame);
      b.mesh->Draw(instanceBuffer_, b.first, 1);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace engine::sdl_gl
