#pragma once
// Gives every new engine a fresh listener (volume 1, not paused). Sources keep their own
// playback state (AudioSource); the audio backend mixes them.
#include "platform/core/System.h"

namespace engine {

class AudioSystem : public System {
 public:
  explicit AudioSystem(Engine& engine);
};

}  // namespace engine
