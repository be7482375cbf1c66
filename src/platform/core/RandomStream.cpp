#include "platform/core/RandomStream.h"

namespace engine {

// PCG32 (XSH RR): 64-bit state, 32-bit output.
std::uint32_t RandomStream::Next() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ull + inc_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void RandomStream::Seed(std::uint64_t seed) {
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

int RandomStream::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto bound = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Rejects the low values that would make the modulo uneven.
  const std::uint32_t threshold = (0u - bound) % bound;
  std::uint32_t r = Next();
  while (r < threshold) r = Next();
  return static_cast<int>(static_cast<std::int64_t>(min) + r % bound);
}

float RandomStream::Range(float min, float max) {
  return min + (max - min) * value();
}

double RandomStream::unit() {
  const std::uint64_t high = Next();  // two statements: the order of the draws is fixed
  const std::uint64_t bits = (high << 32 | Next()) >> 11;
  return static_cast<double>(bits) * (1.0 / 9007199254740992.0);
}

float RandomStream::value() {
  return static_cast<float>(Next() * (1.0 / 4294967295.0));
}

}  // namespace engine
