#pragma once
// Game time. The engine advances these once per frame (step 1 of Engine::Frame); game code reads
// them and writes only timeScale.
#include <cstdint>

namespace engine {

struct Time {
  static inline float timeScale = 1.0f;        // 0 stops fixed steps and scaled waits
  static inline double deltaTime = 0;          // realDelta * timeScale of this frame
  static inline double unscaledDeltaTime = 0;  // realDelta of this frame
  static inline double time = 0;               // scaled time, summed
  static inline double realtimeSinceStartup = 0;
  static inline double fixedDeltaTime = 0.02;  // one physics step
  static inline std::int64_t frameCount = 0;

  static void Reset() {
    timeScale = 1.0f;
    deltaTime = unscaledDeltaTime = time = realtimeSinceStartup = 0;
    frameCount = 0;
  }
};

}  // namespace engine
