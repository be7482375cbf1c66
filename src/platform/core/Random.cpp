#include "platform/core/Random.h"

#include "platform/core/RandomStream.h"

namespace engine {
namespace {

RandomStream& Generator() {
  static RandomStream g(1);
  return g;
}

}  // namespace

void Random::InitState(std::uint64_t seed) {
  Generator().Seed(seed);
}

int Random::Range(int min, int maxExclusive) {
  return Generator().Range(min, maxExclusive);
}

float Random::Range(float min, float max) {
  return Generator().Range(min, max);
}

float Random::value() {
  return Generator().value();
}

}  // namespace engine
