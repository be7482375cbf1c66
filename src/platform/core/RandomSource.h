#pragma once
// RandomSource: the engine's randomness. One seed (the command line's --seed, 1 unless given;
// the test World sets its own) and named streams drawn from it, each a RandomStream of its own:
// "game" (Random, the game's draws), "ads" (the ad sandbox's outcomes), "particles" (the
// renderer's effects). Drawing from one stream never shifts another, so the draws the game has
// always made for a seed stay as they were whatever the ads or the effects draw, and a replay
// with the same seed gets every stream again. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/RandomStream.h"

namespace engine {

class RandomSource {
 public:
  static constexpr std::string_view kGame = "game";
  static constexpr std::string_view kAds = "ads";
  static constexpr std::string_view kParticles = "particles";

  explicit RandomSource(std::uint64_t seed = 1) : seed_(seed) {}
  RandomSource(const RandomSource&) = delete;
  RandomSource& operator=(const RandomSource&) = delete;

  // Restarts every stream from this seed.
  void Seed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }
  // The stream of this name, started on first use; it stays at its address. "game" starts
  // from the seed itself, any other from the seed and its name.
  RandomStream& Stream(std::string_view name);
  // Restarts one stream from a seed of its own, with its name (the ad sandbox's settings name
  // one); the next Seed restarts it from the source's seed again.
  void SeedStream(std::string_view name, std::uint64_t seed);

 private:
  static std::uint64_t StreamSeed(std::uint64_t seed, std::string_view name);

  std::uint64_t seed_;
  std::map<std::string, RandomStream, std::less<>> streams_;
};

}  // namespace engine
