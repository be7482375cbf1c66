// The game's seeded randomness: reproducible draws, ranges that hold their bounds.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/RandomSource.h"
#include "platform/core/RandomStream.h"
#include "support/World.h"

namespace {

using engine::Random;

std::vector<float> Draws(int n) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(Random::value());
  return v;
}

TEST(Random, TheSameSeedGivesTheSameDrawsAndEveryWorldStartsFromIt) {
  {
    testing_support::World w;
    w.engine().random().Seed(42);
    const auto a = Draws(8);
    w.engine().random().Seed(42);
    EXPECT_EQ(Draws(8), a);
    w.engine().random().Seed(43);
    EXPECT_NE(Draws(8), a);
  }

  std::vector<float> first, second;
  {
    testing_support::World w;
    first = Draws(8);
  }
  {
    testing_support::World between;  // whatever ran between two tests
    Draws(3);
  }
  {
    testing_support::World w;
    second = Draws(8);
  }
  EXPECT_EQ(first, second);
}

TEST(Random, RangesStayInsideTheirBounds) {
  testing_support::World w;
  w.engine().random().Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int r = Random::Range(-3, 4);
    ASSERT_GE(r, -3);
    ASSERT_LT(r, 4);
    seen.insert(r);
    const float f = Random::Range(0.0f, 360.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 360.0f);
  }
  EXPECT_EQ(seen.size(), 7u);  // every value of the range comes up
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  // The widest range does not overflow.
  const int wide = Random::Range(INT_MIN, INT_MAX);
  EXPECT_LT(wide, INT_MAX);
}

// The named streams of one source: the game's draws for a seed are those of a plain stream of
// that seed, whatever the other streams draw in between; every stream restarts with the source;
// a stream seeded on its own (the ad sandbox's settings seed) restarts from that seed.
TEST(RandomSource, NamedStreamsNeverShiftEachOther) {
  auto draws = [](engine::RandomStream& s) {
    std::vector<std::uint32_t> v;
    for (int i = 0; i < 6; ++i) v.push_back(s.Next());
    return v;
  };
  engine::RandomSource source(9);
  engine::RandomStream plain(9);
  const auto game = draws(source.Stream(engine::RandomSource::kGame));
  EXPECT_EQ(game, draws(plain));

  source.Seed(9);
  engine::RandomStream& ads = source.Stream(engine::RandomSource::kAds);
  const auto adsFirst = draws(ads);
  EXPECT_NE(adsFirst, game);
  EXPECT_NE(adsFirst, draws(source.Stream(engine::RandomSource::kParticles)));
  draws(ads);
  EXPECT_EQ(draws(source.Stream(engine::RandomSource::kGame)), game);

  source.Seed(9);
  EXPECT_EQ(draws(ads), adsFirst);
  source.SeedStream(engine::RandomSource::kAds, 5);
  const auto ads5 = draws(ads);
  EXPECT_NE(ads5, adsFirst);
  source.SeedStream(engine::RandomSource::kAds, 5);
  EXPECT_EQ(draws(ads), ads5);
  EXPECT_EQ(draws(source.Stream(engine::RandomSource::kGame)), game);  // untouched
  source.Seed(10);
  EXPECT_NE(draws(source.Stream(engine::RandomSource::kGame)), game);
}

// unit() stays in [0, 1) with a double's precision: its draws are not all multiples of 2^-32,
// as one 32-bit draw would give.
TEST(RandomSource, UnitDrawsStayInsideZeroToOne) {
  engine::RandomStream s(3);
  bool fine = false;
  for (int i = 0; i < 4000; ++i) {
    const double u = s.unit();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    fine = fine || u * 4294967296.0 != std::floor(u * 4294967296.0);
  }
  EXPECT_TRUE(fine);
}

}  // namespace
