// The game's seeded randomness: reproducible draws, ranges that hold their bounds.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/core/Random.h"
#include "support/World.h"

namespace {

using engine::Random;

std::vector<float> Draws(int n) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(Random::value());
  return v;
}

TEST(Random, TheSameSeedGivesTheSameDrawsAndEveryWorldStartsFromIt) {
  Random::InitState(42);
  const auto a = Draws(8);
  Random::InitState(42);
  EXPECT_EQ(Draws(8), a);
  Random::InitState(43);
  EXPECT_NE(Draws(8), a);

  std::vector<float> first, second;
  {
    testing_support::World w;
    first = Draws(8);
  }
  Draws(3);  // whatever ran between two tests
  {
    testing_support::World w;
    second = Draws(8);
  }
  EXPECT_EQ(first, second);
}

TEST(Random, RangesStayInsideTheirBounds) {
  Random::InitState(7);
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

}  // namespace
