/*
 * Simulates particles for the existing effects and draws them as camera-facing quads in one batch.
 * Update matches emitters to effects by serial, spawns what each is owed, then moves, ages and
 * drops particles; Draw only reads that state and rebuilds the vertex list from it. Particles
 * carry just motion and age, while kind, colour and size sit on the emitter, so a change to an
 * effect also reaches those already in the air. Construction, drawing and destruction need a
 * current GL context.
 */
#include "platform/backends/sdl_gl/ParticleRenderer.h"

#include <algorithm>
#include <cstddef>

#include "platform/backends/sdl_gl/GlApi.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/RandomSource.h"
#include "platform/render/ParticleEffect.h"

namespace engine::sdl_gl {
namespace {

enum Kind { kFountain, kRain, kHit };
constexpr std::size_t kMaxPerEffect = 6000;
constexpr float kRainBox = 25.0f;   // half-width of the rain box around the camera, metres
constexpr float kRainFall = 14.0f;  // metres per second
constexpr float kGravity = 9.81f;
constexpr float kRainNear = 3.0f;  // drops nearer the camera than this are not drawn

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

int KindOf(const std::string& kind) {
  if (kind == "rain") return kRain;
  if (kind == "hit") return kHit;
  return kFountain;
}

float Uniform(RandomStream& rng, float lo, float hi) {
  return rng.Range(lo, hi);
}

}  // namespace

ParticleRenderer::ParticleRenderer() : program_("particles", kVertex, kFragment) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

ParticleRenderer::~ParticleRenderer() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void ParticleRenderer::Spawn(Emitter& e, const ParticleEffect& effect, const glm::vec3& camera) {
  const glm::vec3 origin = effect.transform().position();
  Particle p{};
  switch (e.kind) {
    case kRain:
      p.position =
          camera + glm::vec3(Uniform(e.rng, -kRainBox, kRainBox), Uniform(e.rng, 8.0f, 16.0f),
                             Uniform(e.rng, -kRainBox, kRainBox));
      p.velocity = {0.6f, -kRainFall * Uniform(e.rng, 0.9f, 1.1f), 0.3f};
      // Long enough to fall 24 m at the nominal speed, about 1.7 s: a drop starting 8 to 16 m
      // above the camera ends roughly 16 to 8 m below where the camera was when it spawned.
      p.life = 24.0f / kRainFall;
      break;
    case kHit: {
      // The upward part is at least 0.2, so the vector cannot have zero length when it is
      // normalised.
      const glm::vec3 dir = glm::normalize(
          glm::vec3(Uniform(e.rng, -1, 1), Uniform(e.rng, 0.2f, 1.0f), Uniform(e.rng, -1, 1)));
      p.position = origin;
      p.velocity = dir * Uniform(e.rng, 4.0f, 8.0f);
      p.life = Uniform(e.rng, 0.4f, 0.8f);
      break;
    }
    default:
      p.position = origin + glm::vec3(Uniform(e.rng, -0.5f, 0.5f), 0, Uniform(e.rng, -0.5f, 0.5f));
      p.velocity = {Uniform(e.rng, -1, 1), Uniform(e.rng, 2.0f, 4.0f), Uniform(e.rng, -1, 1)};
      p.life = Uniform(e.rng, 0.8f, 1.4f);
  }
  // At the cap the new particle is dropped, yet Update still counts it as paid, so no backlog
  // bursts out once there is room.
  if (e.particles.size() < kMaxPerEffect) e.particles.push_back(p);
}

void ParticleRenderer::Update(float dt, const glm::vec3& camera) {
  // Marks each emitter dead until the loop below finds its effect again; those not found are
  // erased at the end together with their particles.
  for (auto& [id, e] : emitters_) e.alive = false;
  for (ParticleEffect* effect : ParticleEffect::All()) {
    auto [it, made] = emitters_.try_emplace(effect->serial());
    Emitter& e = it->second;
    // Seeded once, on creation, with one draw from the shared stream; after that an emitter's
    // draws do not shift another's.
    if (made) e.rng.Seed(Engine::Current().random().Stream(RandomSource::kParticles).Next());
    e.alive = true;
    e.kind = KindOf(effect->kind);
    e.color = effect->color;
    e.size = effect->size;
    if (!effect->emitting() || !effect->isActiveAndEnabled()) continue;
    // Fractions carry over between frames: at rate 30 and dt 0.016 each frame adds 0.48, so the
    // third reaches 1.44, spawns one and keeps 0.44.
    e.owed += static_cast<double>(effect->rate) * dt;
    for (; e.owed >= 1.0; e.owed -= 1.0) Spawn(e, *effect, camera);
  }
  for (auto it = emitters_.begin(); it != emitters_.end();) {
    Emitter& e = it->second;
    for (Particle& p : e.particles) {
      // Particles spawned above in this same call also age and move by the full dt.
      p.age += dt;
      if (e.kind != kRain) p.velocity.y -= (e.kind == kHit ? kGravity : 0.5f) * dt;
      p.position += p.velocity * dt;
    }
    std::erase_if(e.particles, [](const Particle& p) { return p.age >= p.life; });
    if (!e.alive)
      it = emitters_.erase(it);
    else
      ++it;
  }
}

std::size_t ParticleRenderer::particleCount() const {
  std::size_t n = 0;
  for (const auto& [id, e] : emitters_) n += e.particles.size();
  return n;
}

void ParticleRenderer::Draw(const glm::mat4& viewProjection, const glm::vec3& camera) {
  vertices_.clear();
  for (const auto& [id, e] : emitters_) {
    for (const Particle& p : e.particles) {
      const glm::vec3 toCamera = camera - p.position;
      const float distance = glm::length(toCamera);
      // Drops that close would fill the screen with one smear (and cost most of the drawing).
      if (distance < (e.kind == kRain ? kRainNear : 1e-3f)) continue;
      const glm::vec3 view = toCamera / distance;
      glm::vec4 color = e.color;
      glm::vec3 along, side;
      if (e.kind == kRain) {
        // A streak along the fall, facing the camera as far as it can.
        along = glm::normalize(p.velocity) * (e.size * 6.0f);
        side = glm::cross(along, view);
        const float len = glm::length(side);
        // Near zero when the streak points straight at the eye: it has no sideways direction then,
        // and the division below needs one.
        if (len < 1e-6f) continue;
        // Both vectors are half-extents: at size 0.1 a streak is 1.2 m long and 0.05 m wide.
        side *= e.size * 0.25f / len;
      } else {
        // For a nearly vertical view the cross product with the Y axis would vanish, so the X axis
        // takes its place.
        const glm::vec3 up = std::abs(view.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        side = glm::normalize(glm::cross(up, view)) * e.size;
        along = glm::normalize(glm::cross(view, side)) * e.size;
        color.a *= 1.0f - p.age / p.life;
      }
      const Vertex a{p.position - side - along, color}, b{p.position + side - along, color};
      const Vertex c{p.position + side + along, color}, d{p.position - side + along, color};
      vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    }
  }
  if (vertices_.empty()) return;
  program_.Use();
  program_.Set("uViewProjection", viewProjection);
  glEnable(GL_DEPTH_TEST);
  // Depth is tested but not written, so translucent particles do not hide one another; the mask
  // goes back on at the end because it also governs depth clears.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace engine::sdl_gl
