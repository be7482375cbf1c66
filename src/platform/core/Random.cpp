/*
 * Forwards each draw to a stream looked up anew every time, so draws follow whichever engine is
 * current and see a reseed at once.
 */
#include "platform/core/Random.h"

#include "platform/core/Engine.h"
#include "platform/core/RandomSource.h"

namespace engine {
namespace {

RandomStream& Game() {
  return Engine::Current().random().Stream(RandomSource::kGame);
}

}  // namespace

int Random::Range(int min, int maxExclusive) {
  return Game().Range(min, maxExclusive);
}

float Random::Range(float min, float max) {
  return Game().Range(min, max);
}

float Random::value() {
  return Game().value();
}

}  // namespace engine
