#include "platform/backends/sdl_gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/backends/sdl_gl/Frustum.h"
#include "platform/backends/sdl_gl/GlApi.h"
#include "platform/backends/sdl_gl/PrimitiveMeshes.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace engine::sdl_gl {
namespace {

const char* kVertex = R"(#version 330 core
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
out vec4 vColor;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(aModel))) * aNormal;
  vUv = aUv * uTiling;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uUnlit;
uniform float uEmission;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uDirectionalCount;
uniform vec4 uDirectional[2];       // xyz: where the light travels
uniform vec4 uDirectionalColor[2];
uniform int uLocalCount;
uniform vec4 uLocalPosition[8];     // xyz, w: range
uniform vec4 uLocalColor[8];
uniform vec4 uLocalSpot[8];         // xyz: cone axis, w: cos of the half angle (-2: point light)
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
  vec4 base = texture(uTexture, vUv) * vColor;
  vec3 color = base.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    // A touch of sky light from above keeps faces that no lamp reaches readable.
    vec3 light = uAmbient * (0.8 + 0.2 * n.y);
    for (int i = 0; i < uDirectionalCount; ++i)
      light += uDirectionalColor[i].rgb * max(dot(n, -uDirectional[i].xyz), 0.0);
    for (int i = 0; i < uLocalCount; ++i) {
      vec3 toLight = uLocalPosition[i].xyz - vWorld;
      float d = length(toLight);
      vec3 l = toLight / max(d, 1e-4);
      float t = clamp(d / uLocalPosition[i].w, 0.0, 1.0);
      float falloff = (1.0 - t * t) * (1.0 - t * t) / (1.0 + 4.0 * t * t);
      if (uLocalSpot[i].w > -1.5) {
        float c = dot(-l, uLocalSpot[i].xyz);
        float outer = uLocalSpot[i].w;
        falloff *= smoothstep(outer, mix(outer, 1.0, 0.25), c);
      }
      light += uLocalColor[i].rgb * falloff * max(dot(n, l), 0.0);
    }
    color = base.rgb * light + base.rgb * uEmission;
  }
  if (uFog == 1) {
    float d = length(vWorld - uCameraPosition) * uFogDensity;
    color = mix(uFogColor, color, exp(-d * d));
  }
  fragColor = vec4(color, base.a);
}
)";

float MaxScale(const glm::mat4& m) {
  return std::max(
      {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures)
    : textures_(textures), program_("scene", kVertex, kFragment) {}

SceneRenderer::~SceneRenderer() = default;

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

void SceneRenderer::SetLights(const glm::mat4& viewProjection, const glm::vec3& camera) {
  const Frustum frustum(viewProjection);
  glm::vec4 dir[kMaxDirectional], dirColor[kMaxDirectional];
  int directional = 0;
  struct Local {
    float distance;
    glm::vec4 position, color, spot;
  };
  std::vector<Local> locals;
  sunDirection_ = glm::vec3(0);
  for (const Light* light : Light::All()) {
    if (!light->isActiveAndEnabled()) continue;
    const Transform& t = light->transform();
    const glm::vec4 color(glm::vec3(light->color) * light->intensity, 1.0f);
    if (light->type == "Directional") {
      if (directional == kMaxDirectional) continue;
      if (directional == 0) {
        sunDirection_ = t.forward();
        sunColor_ = glm::vec3(light->color);
      }
      dir[directional] = glm::vec4(t.forward(), 0.0f);
      dirColor[directional++] = color;
    } else {
      const glm::vec3 p = t.position();
      if (light->range <= 0 || !frustum.Intersects(p, light->range)) continue;
      const bool spot = light->type == "Spot";
      locals.push_back(
          {glm::length(p - camera), glm::vec4(p, light->range), color,
           glm::vec4(t.forward(), spot ? std::cos(glm::radians(light->spotAngle * 0.5f)) : -2.0f)});
    }
  }
  std::sort(locals.begin(), locals.end(),
            [](const Local& a, const Local& b) { return a.distance < b.distance; });
  if (locals.size() > kMaxLocal) locals.resize(kMaxLocal);
  glm::vec4 position[kMaxLocal], color[kMaxLocal], spot[kMaxLocal];
  for (std::size_t i = 0; i < locals.size(); ++i) {
    position[i] = locals[i].position;
    color[i] = locals[i].color;
    spot[i] = locals[i].spot;
  }
  program_.Set("uDirectionalCount", directional);
  if (directional) {
    program_.Set("uDirectional", dir, directional);
    program_.Set("uDirectionalColor", dirColor, directional);
  }
  const int localCount = static_cast<int>(locals.size());
  program_.Set("uLocalCount", localCount);
  if (localCount) {
    program_.Set("uLocalPosition", position, localCount);
    program_.Set("uLocalColor", color, localCount);
    program_.Set("uLocalSpot", spot, localCount);
  }
  stats_.lights = directional + localCount;
}

void SceneRenderer::SetMaterial(const Material& m) {
  glBindTexture(GL_TEXTURE_2D, textures_.Get(m.mainTexture).id);
  program_.Set("uUnlit", m.shader == "Unlit" ? 1 : 0);
  program_.Set("uEmission", m.GetFloat("_Emission"));
  program_.Set("uTiling", glm::vec2(m.HasFloat("_TilingX") ? m.GetFloat("_TilingX") : 1.0f,
                                    m.HasFloat("_TilingY") ? m.GetFloat("_TilingY") : 1.0f));
}

void SceneRenderer::Draw(const Camera& camera, glm::ivec2 size, float dt) {
  stats_ = {};
  const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
  const glm::mat4 view = camera.ViewMatrix();
  const glm::mat4 projection = camera.ProjectionMatrix(aspect);
  const glm::mat4 viewProjection = projection * view;
  const glm::vec3 eye = camera.transform().position();

  const Material* sky = nullptr;
  if (camera.clearFlags == "Skybox" && !RenderSettings::skybox.empty())
    sky = &MaterialLibrary::Get(RenderSettings::skybox);
  if (camera.clearFlags == "DepthOnly") {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    const glm::vec4 bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Gather: visible renderers into batches (opaque) or the blended list.
  const Frustum frustum(viewProjection);
  for (auto& [key, batch] : batches_) batch.instances.clear();
  blended_.clear();
  for (const MeshRenderer* r : MeshRenderer::All()) {
    if (!r->isActiveAndEnabled()) continue;
    GpuMesh* mesh = MeshFor(r->mesh);
    const glm::mat4 model = r->transform().localToWorld();
    const glm::vec3 center(model[3]);
    if (!frustum.Intersects(center, mesh->boundingRadius() * MaxScale(model))) {
      ++stats_.culled;
      continue;
    }
    ++stats_.drawn;
    const Material& material = r->sharedMaterial();
    const MeshInstance instance{model, material.color * r->color};
    if (instance.color.a < 0.999f) {
      blended_.push_back({glm::length(center - eye), mesh, &material, instance});
    } else {
      auto [it, made] = batches_.try_emplace({mesh, &material}, Batch{mesh, &material, {}});
      it->second.instances.push_back(instance);
    }
  }

  program_.Use();
  program_.Set("uViewProjection", viewProjection);
  program_.Set("uCameraPosition", eye);
  program_.Set("uAmbient", glm::vec3(RenderSettings::ambientLight));
  program_.Set("uFog", RenderSettings::fog ? 1 : 0);
  program_.Set("uFogColor", glm::vec3(RenderSettings::fogColor));
  program_.Set("uFogDensity", RenderSettings::fogDensity);
  program_.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  SetLights(viewProjection, eye);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // outward faces wind clockwise on screen in this left-handed world
  glDisable(GL_BLEND);
  for (auto it = batches_.begin(); it != batches_.end();) {
    Batch& batch = it->second;
    if (batch.instances.empty()) {
      it = batches_.erase(it);  // a material or mesh no longer drawn
      continue;
    }
    SetMaterial(*batch.material);
    batch.mesh->Draw(batch.instances);
    ++it;
  }

  if (sky) sky_.Draw(*sky, view, projection, sunDirection_, sunColor_);

  particles_.Update(dt, eye);
  particles_.Draw(viewProjection, eye);
  stats_.particles = particles_.particleCount();

  if (!blended_.empty()) {
    std::sort(blended_.begin(), blended_.end(),
              [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
    program_.Use();
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    std::vector<MeshInstance> one(1);
    for (const Blended& b : blended_) {
      SetMaterial(*b.material);
      one[0] = b.instance;
      b.mesh->Draw(one);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace engine::sdl_gl
