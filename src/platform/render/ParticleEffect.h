#pragma once
// ParticleEffect: an effect such as rain, a checkpoint burst or a hit spark (kind names the
// look for the renderer). It emits while playing: playOnAwake starts it whenever it becomes
// enabled and active, disabling stops it. A looping effect plays until Stop; a non-looping one
// stops after duration seconds of game time. Headless runs keep only this state.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

class ParticleEffect : public Behaviour {
 public:
  ParticleEffect();
  ~ParticleEffect() override;

  std::string kind = "rain";  // "rain", "checkpoint", "hit", ...
  bool playOnAwake = true;
  bool loop = true;
  float duration = 1.0f;  // seconds, when not looping
  float rate = 100.0f;    // particles per second
  glm::vec4 color{1.0f};
  float size = 0.1f;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  bool emitting() const { return playing_; }
  // Game time since Play.
  double time() const { return time_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static const std::vector<ParticleEffect*>& All();

  static void Describe(TypeInfo<ParticleEffect>& t);

 private:
  bool playing_ = false;
  double time_ = 0;
};

}  // namespace engine
