#include "platform/core/Random.h"

namespace engine {

namespace {

// PCG32 (XSH RR): 64-bit state, 32-bit output.
struct Pcg32 {
  std::uint64_t state = 0;
  std::uint64_t inc = 1442695040888963407ull;

  std::uint32_t Next() {
    const std::uint64_t old = state;
    state = old * 6364136223846793005ull + inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  void Seed(std::uint64_t seed) {
    state = 0;
    Next();
    state += seed;
    Next();
  }
};

Pcg32& Generator() {
  static Pcg32 g = [] {
    Pcg32 p;
    p.Seed(1);
    return p;
  }();
  return g;
}

}  // namespace

void Random::InitState(std::uint64_t seed) {
  Generator().Seed(seed);
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto bound = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Rejects the low values that would make the modulo uneven.
  const std::uint32_t threshold = (0u - bound) % bound;
  std::uint32_t r = Generator().Next();
  while (r < threshold) r = Generator().Next();
  return static_cast<int>(static_cast<std::int64_t>(min) + r % bound);
}

float Random::Range(float min, float max) {
  return min + (max - min) * value();
}

float Random::value() {
  return static_cast<float>(Generator().Next() * (1.0 / 4294967295.0));
}

}  // namespace engine
