/*
 * Checks number formatting with thousands separators, and a label that counts from one value to
 * another in game time. The label tests start a count, step the world in 0.5 s frames and then
 * check the text, the callback count or the log. Expected numbers follow from the frames run: one
 * frame of a 2 s count is a quarter of the way.
 */
#include "platform/tween/CountText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "support/World.h"

namespace engine {
namespace {

TEST(FormatThousandsTest, CommasBetweenGroupsOfThree) {
  // The last case has no positive counterpart in 64 bits, so negating it before formatting would
  // overflow.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {2000, "2,000"},
      {5000, "5,000"},
      {10000, "10,000"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {-1, "-1"},
      {-999, "-999"},
      {-1000, "-1,000"},
      {-1234567, "-1,234,567"},
      {INT_MAX, "2,147,483,647"},
      {INT_MIN, "-2,147,483,648"},
      {LLONG_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatThousands(value), text) << value;
}

class CountTextTest : public ::testing::Test {
 protected:
  CountTextTest() : world(0.5) {}
  // Must stay declared before label, whose initializer spawns from it: members are built in
  // declaration order.
  testing_support::World world;  // 0.5 s frames
  Text& label = world.Spawn<Text>("Total_Coins");
  int doneCalls = 0;
  std::function<void()> onDone = [this] { ++doneCalls; };
};

// Counting up over 2 s: the start value at once, a linear count per frame, the end value and
// one onDone in the first frame at 2 s.
TEST_F(CountTextTest, CountsInGameTimeAndEndsExactly) {
  CountText(&label, 0, 2000, 2.0f, onDone);
  EXPECT_EQ(label.text, "0");
  std::vector<std::string> shown;
  for (int i = 0; i < 5; ++i) {
    world.Frames(1);
    shown.push_back(label.text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"500", "1,000", "1,500", "2,000", "2,000"}));
  EXPECT_EQ(doneCalls, 1);
}

TEST_F(CountTextTest, CountsDownAndRounds) {
  CountText(&label, 5000, 0, 2.0f, onDone);
  world.Frames(1);
  EXPECT_EQ(label.text, "3,750");
  // Starts while the first count is still running. That one is not cancelled: it goes on to its
  // own end and makes the single onDone call expected below.
  CountText(&label, 0, 3, 2.0f, nullptr);  // 0.75 per frame: nearest whole number
  world.Frames(1);
  EXPECT_EQ(label.text, "1");  // the newer count writes last
  world.Frames(3);
  EXPECT_EQ(label.text, "3");
  EXPECT_EQ(doneCalls, 1);
}

TEST_F(CountTextTest, StandsStillAtTimeScaleZero) {
  CountText(&label, 0, 2000, 2.0f, onDone);
  world.Frames(1);
  Time::timeScale = 0;
  world.Frames(10);
  EXPECT_EQ(label.text, "500");
  EXPECT_EQ(doneCalls, 0);
  Time::timeScale = 1;
  // One frame before the stop and three after it make up the 2 s; the ten stopped frames add
  // nothing.
  world.Frames(3);
  EXPECT_EQ(label.text, "2,000");
  EXPECT_EQ(doneCalls, 1);
}

TEST_F(CountTextTest, ZeroDurationEndsInTheNextFrame) {
  CountText(&label, 10, 20000, 0.0f, onDone);
  EXPECT_EQ(label.text, "10");
  EXPECT_EQ(doneCalls, 0);
  world.Frames(1);
  EXPECT_EQ(label.text, "20,000");
  EXPECT_EQ(doneCalls, 1);
}

TEST_F(CountTextTest, DestroyedTextEndsTheCountQuietly) {
  CountText(&label, 0, 2000, 2.0f, onDone);
  Destroy(label.gameObject());
  // Six frames are 3 s, past the count's 2 s end, so a late onDone would show here.
  world.Frames(6);
  EXPECT_EQ(doneCalls, 0);
  EXPECT_FALSE(world.log().Contains("error: "));
  EXPECT_THROW(CountText(Ref<Text>(), 0, 1, 1.0f, nullptr), EngineError);
}

TEST_F(CountTextTest, FailingOnDoneIsOneErrorLine) {
  CountText(&label, 0, 1, 0.5f, [] { throw EngineError("missing panel"); });
  world.Frames(1);
  EXPECT_EQ(world.log().Count("error: CountText onDone: missing panel"), 1);
}

}  // namespace
}  // namespace engine
