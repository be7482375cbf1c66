#pragma once
// RandomStream: one seeded PCG32 generator. The engine's RandomSource keeps one per named
// stream (the game's draws, the ad sandbox's, the renderer's); a tool that plays the game (the
// chaos player) draws from a stream of its own, seeded from the same --seed, so its draws never
// shift the game's: a replay of its inputs, without it, sees the same game randomness.
#include <cstdint>

namespace engine {

class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed = 1) { Seed(seed); }
  // Restarts the sequence; the same seed gives the same draws.
  void Seed(std::uint64_t seed);
  std::uint32_t Next();
  // Uniform integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // Uniform real number in [min, max] (both ends included).
  float Range(float min, float max);
  // Uniform real number in [0, 1].
  float value();
  // Uniform real number in [0, 1), with 53 random bits (a double's precision).
  double unit();
  // True with probability p.
  bool Chance(float p) { return value() < p; }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 1442695040888963407ull;
};

}  // namespace engine
