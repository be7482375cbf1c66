#pragma once
// The game's randomness: the "game" stream of the running engine's RandomSource, so a run with
// the same seed draws the same numbers. The executable seeds the source from --seed; the test
// World seeds it with a fixed seed. Main thread only, like everything that draws from it.

namespace engine {

class Random {
 public:
  // Uniform integer in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  // Uniform real number in [min, max] (both ends included).
  static float Range(float min, float max);
  // Uniform real number in [0, 1].
  static float value();
};

}  // namespace engine
