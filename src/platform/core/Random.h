#pragma once
// The game's randomness: one seeded generator (a PCG32 RandomStream) for the whole process, so a
// run with the same seed draws the same numbers. The executable seeds it from --seed; the test
// World resets it to a fixed seed. Main thread only, like everything that draws from it.
#include <cstdint>

namespace engine {

class Random {
 public:
  // Restarts the sequence; the same seed gives the same draws.
  static void InitState(std::uint64_t seed);
  // Uniform integer in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  // Uniform real number in [min, max] (both ends included).
  static float Range(float min, float max);
  // Uniform real number in [0, 1].
  static float value();
};

}  // namespace engine
