// The level-selection lock display: how many entries of each mode the stored progress opens.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "MenuFixture.h"
#include "platform/ui/Button.h"

namespace menu_test {
namespace {

// One row of the table: stored progress p should open p - 1 entries, held between 0 and the
// fixture's 4. So 3 opens entries 0 and 1, while 9 opens all four.
struct LockCase {
  const char* name;
  std::array<std::optional<int>, 3> stored;  // "levels", "levels1", "levels2"; nullopt = absent
  std::array<int, 3> opened;                 // entries opened per mode (the fixture has 4)
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const LockCase& c, std::ostream* os) {
  *os << c.name;
}

class LevelLocks : public testing::TestWithParam<LockCase> {};

TEST_P(LevelLocks, OpenTheFirstProgressMinusOneEntriesOfEachMode) {
  const LockCase& c = GetParam();
  const std::array<const char*, 3> keys{"levels", "levels1", "levels2"};
  MenuWorld w;
  // An empty optional writes no key at all, so the menu meets a missing value and not a stored 0.
  // The store has to be filled before the menu opens below.
  for (int m = 0; m < 3; ++m)
    if (c.stored[m]) w.store().SetInt(keys[m], *c.stored[m]);
  w.OpenAsReturningPlayer();

  for (int m = 0; m < 3; ++m) {
    for (int k = 0; k < 4; ++k) {
      const std::string at = "/Canvas/LevelLocks/Mode" + std::to_string(m + 1) + "/";
      // Entries open from the front: with opened 1, entry 0 is interactable and shows Done, while
      // entries 1 to 3 show Lock.
      const bool open = k < c.opened[m];
      const std::string what = "mode " + std::to_string(m + 1) + " entry " + std::to_string(k);
      EXPECT_EQ(w.At(at + "Btn" + std::to_string(k)).GetComponent<engine::Button>()->interactable,
                open)
          << what;
      EXPECT_EQ(w.Shown(at + "Done" + std::to_string(k)), open) << what;
      EXPECT_EQ(w.Shown(at + "Lock" + std::to_string(k)), !open) << what;
    }
  }
  EXPECT_FALSE(w.log().Contains("error")) << "a value beyond the arrays reaches nothing past them";
}

// The empty braces of FreshStore leave all three optionals unset. The last two rows go outside the
// array's range: 9 and the largest int stop at 4 entries, and -5 opens none.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelLocks,
    testing::Values(LockCase{"FreshStore", {}, {0, 0, 0}},
                    LockCase{"Levels2", {2, std::nullopt, std::nullopt}, {1, 0, 0}},
                    LockCase{"Levels1At5", {std::nullopt, 5, std::nullopt}, {0, 4, 0}},
                    LockCase{"OneMeansNone", {1, 1, 1}, {0, 0, 0}},
                    LockCase{"AboveTheArrayLength", {std::nullopt, std::nullopt, 9}, {0, 0, 4}},
                    LockCase{"HugeAndNegative", {2147483647, -5, 3}, {4, 0, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menu_test
