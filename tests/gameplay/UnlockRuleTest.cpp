// The unlock rule on the save store: who pays and which progress key moves.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>

#include "gameplay/SavedProgress.h"
#include "support/World.h"

namespace {

using testing_support::World;

// One call of the unlock rule with the store's state before and after it. An absent key and a
// stored number are kept apart, because a fresh player has no progress key at all.
struct UnlockCase {
  const char* what;
  int mode;
  int levelNo;
  std::optional<int> stored;  // the mode's progress key before; nullopt = absent
  int coinsBefore;
  int progressAfter;  // the mode's progress key after (0 = still absent)
  int coinsAfter;
};
void PrintTo(const UnlockCase& c, std::ostream* os) {
  *os << c.what;
}

// Any mode other than 1 or 2 gets the third key, so callers must pass only 1 to 3.
const char* KeyOf(int mode) {
  return mode == 1 ? "levels" : mode == 2 ? "levels1" : "levels2";
}

class UnlockRule : public testing::TestWithParam<UnlockCase> {};

TEST_P(UnlockRule, PaysAndStoresOnlyForTheFurthestOpenLevelBelowFive) {
  const UnlockCase& c = GetParam();
  World w;
  auto& store = w.store();
  // The keys are written only when the case asks for it, so the fresh cases run against a store
  // that really lacks them.
  if (c.stored) store.SetInt(KeyOf(c.mode), *c.stored);
  if (c.coinsBefore) store.SetInt("coins", c.coinsBefore);

  SavedProgress::UnlockLevel(store, c.mode, c.levelNo);

  EXPECT_EQ(store.GetInt(KeyOf(c.mode)), c.progressAfter);
  EXPECT_EQ(store.GetInt("coins"), c.coinsAfter);
  // Compares the whole log, so the mode line must appear exactly once and alone, even when nothing
  // is paid.
  EXPECT_EQ(w.log().Lines(), std::vector<std::string>{"Mode " + std::to_string(c.mode)});
  // The other two modes' keys must stay absent, which catches progress written under the wrong
  // key.
  for (int other = 1; other <= 3; ++other) {
    if (other != c.mode) {
      EXPECT_FALSE(store.HasKey(KeyOf(other))) << KeyOf(other);
    }
  }
}

// A missing key counts as level 1 being open, so finishing level 1 stores 2. In FurthestLevel the
// level played equals the stored 3, so progress becomes 4 and 700 coins become 2200; with 4
// stored, replaying level 2 changes nothing. Five is the ceiling for progress, and playing level 5
// pays nothing whether 4 or 5 is stored. INT_MAX - 10 plus 1500 would overflow, so the balance
// stops at INT_MAX.
INSTANTIATE_TEST_SUITE_P(Cases, UnlockRule,
                         testing::Values(UnlockCase{"FreshMode1", 1, 1, std::nullopt, 0, 2, 1500},
                                         UnlockCase{"FreshMode2", 2, 1, std::nullopt, 0, 2, 1500},
                                         UnlockCase{"FreshMode3", 3, 1, std::nullopt, 0, 2, 1500},
                                         UnlockCase{"FurthestLevel", 1, 3, 3, 700, 4, 2200},
                                         UnlockCase{"ReplayOfADoneLevel", 2, 2, 4, 700, 4, 700},
                                         UnlockCase{"ModeAtFivePaysNothing", 3, 3, 5, 700, 5, 700},
                                         UnlockCase{"Level4Opens5", 2, 4, 4, 0, 5, 1500},
                                         UnlockCase{"Level5PaysNothing", 1, 5, 5, 0, 5, 0},
                                         UnlockCase{"NeverStoresSix", 1, 5, 4, 0, 4, 0},
                                         UnlockCase{"BalanceNearTheTopSaturates", 1, 1,
                                                    std::nullopt, INT_MAX - 10, 2, INT_MAX}),
                         [](const testing::TestParamInfo<UnlockCase>& i) {
                           return std::string(i.param.what);
                         });

TEST(UnlockRuleOutsideModes, TouchesNothingAndLogsNothing) {
  // The values lie just outside the range 1 to 3 on both sides, plus a negative one. Each gets its
  // own World, so one mode's result cannot hide another's.
  for (int mode : {0, 4, -1}) {
    World w;
    SavedProgress::UnlockLevel(w.store(), mode, 1);
    for (const char* key : {"levels", "levels1", "levels2", "coins"})
      EXPECT_FALSE(w.store().HasKey(key)) << "mode " << mode << " key " << key;
    EXPECT_FALSE(w.log().Contains("Mode ")) << mode;
  }
}

}  // namespace
