#pragma once
// Particles of the scene's ParticleEffects as camera-facing billboards, simulated here in game
// time (a paused game freezes them). While an effect emits, it spawns `rate` particles a second
// of its colour and size; what a particle does comes from the effect's kind:
//   "rain"        streaks falling fast through a box around the camera, stretched along their fall
//   "hit"         sparks flying out of the effect's position and dropping under gravity
//   anything else (e.g. "checkpoint") a fountain rising from the effect's position and fading
// Particles already in the air live out their time after the effect stops; those of an effect
// that no longer exists (its scene unloaded, its world ended: the window outlives both) go with
// it.
#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backends/sdl_gl/ShaderProgram.h"
#include "platform/core/RandomStream.h"

namespace engine {
class ParticleEffect;
}

namespace engine::sdl_gl {

class ParticleRenderer {
 public:
  ParticleRenderer();
  ~ParticleRenderer();
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  // Advances every effect by dt seconds of game time around the camera at cameraPosition.
  void Update(float dt, const glm::vec3& cameraPosition);
  void Draw(const glm::mat4& viewProjection, const glm::vec3& cameraPosition);
  std::size_t particleCount() const;

 private:
  struct Particle {
    glm::vec3 position, velocity;
    float age, life;
  };
  struct Emitter {
    std::vector<Particle> particles;
    double owed = 0;   // particles due but not yet spawned
    RandomStream rng;  // started from the engine's "particles" stream
    glm::vec4 color{1};
    float size = 0.1f;
    int kind = 0;
    bool alive = true;  // the effect still exists
  };
  struct Vertex {
    glm::vec3 position;
    glm::vec4 color;
  };

  void Spawn(Emitter& e, const ParticleEffect& effect, const glm::vec3& cameraPosition);

  std::map<std::uint64_t, Emitter> emitters_;  // by the effect's entity serial
  ShaderProgram program_;
  unsigned vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace engine::sdl_gl
