/*
 * Keeps named generators that are created on first request, each started from a mix of the
 * source's seed and its name, so the order in which streams are first used does not change their
 * numbers.
 */
#include "platform/core/RandomSource.h"

namespace engine {

std::uint64_t RandomSource::StreamSeed(std::uint64_t seed, std::string_view name) {
  if (name == kGame) return seed;
  // FNV-1a over the name, then splitmix64 over both: nearby seeds and similar names give
  // unrelated streams.
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  std::uint64_t z = seed + h + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

void RandomSource::Seed(std::uint64_t seed) {
  seed_ = seed;
  for (auto& [name, stream] : streams_) stream.Seed(StreamSeed(seed_, name));
}

RandomStream& RandomSource::Stream(std::string_view name) {
  if (auto it = streams_.find(name); it != streams_.end()) return it->second;
  // A map node does not move when others are added, so returned references stay valid.
  return streams_.emplace(std::string(name), RandomStream(StreamSeed(seed_, name))).first->second;
}

void RandomSource::SeedStream(std::string_view name, std::uint64_t seed) {
  // Leaves seed_ alone, so streams created later still start from the source's seed.
  Stream(name).Seed(StreamSeed(seed, name));
}

}  // namespace engine
