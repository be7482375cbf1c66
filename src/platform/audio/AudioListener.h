#pragma once
// The global listener: volume (0..1) scales every sound of the game, music included; pause
// silences everything without stopping it. The listener's place in the world is the active
// camera's (Camera::Active).
namespace engine {

struct AudioListener {
  static inline float volume = 1.0f;
  static inline bool pause = false;

  static void Reset() {
    volume = 1.0f;
    pause = false;
  }
};

}  // namespace engine
