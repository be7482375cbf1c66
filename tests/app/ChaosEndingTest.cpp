// When a chaos run is over: a level is over once it ended and was left, whoever pressed the
// result panel's button (a stray tap or a key as much as the player's planned choice); a
// campaign once all fifteen levels were completed; a run with no level end for too long is
// overdue.
#include "app/ChaosEnding.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kStep = 1.0 / 60.0;

// Frames of a run fed to a ChaosEnding; each frame's snapshot is the last one, changed.
class ChaosRunFrames {
 public:
  explicit ChaosRunFrames(bool campaign) : ending_(campaign) {
    now_.inLevel = true;
    now_.levelStart = 1;
    now_.mode = now_.level = 1;
  }
  // Runs `seconds` of frames (game and real time alike); true when the run was over by then.
  bool For(double seconds, const std::function<void(ChaosSnapshot&)>& change = {}) {
    if (change) change(now_);
    for (double t = 0; t < seconds - 1e-9; t += kStep) {
      now_.time += kStep;
      now_.realTime += kStep;
      if (ending_.Over(now_)) over_ = true;
    }
    return over_;
  }
  // The level's complete panel shows for a while, then a new level starts (Next or Restart).
  bool CompleteAndLeave(int mode, int level) {
    For(2, [&](ChaosSnapshot& s) {
      s.mode = mode;
      s.level = level;
      s.levelEnded = true;
      s.modals = {"level complete"};
    });
    return For(0.5, [](ChaosSnapshot& s) {
      ++s.levelStart;
      s.levelEnded = false;
      s.modals.clear();
    });
  }
  ChaosEnding& ending() { return ending_; }
  ChaosSnapshot& now() { return now_; }

 private:
  ChaosEnding ending_;
  ChaosSnapshot now_;
  bool over_ = false;
};

void OutOfLevel(ChaosSnapshot& s) {
  s.inLevel = false;
  s.levelEnded = false;
  s.modals.clear();
}

TEST(ChaosEnding, OneLevelIsOverOnceItEndedAndWasLeftByAnyPress) {
  struct Case {
    const char* name;
    std::function<void(ChaosSnapshot&)> leave;  // after the level ended
    bool over;
  };
  const std::vector<Case> cases = {
      {"the next level starts (Next or Restart, by any tap or key)",
       [](ChaosSnapshot& s) {
         ++s.levelStart;
         s.levelEnded = false;
         s.modals.clear();
       },
       true},
      {"the menu (the panel's Menu)", OutOfLevel, true},
      {"the panel stays up", [](ChaosSnapshot&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChaosRunFrames run(false);
    EXPECT_FALSE(run.For(60));
    EXPECT_FALSE(run.For(5, [](ChaosSnapshot& s) {
      s.levelEnded = true;
      s.modals = {"level failed"};
    }));
    EXPECT_FALSE(run.For(ChaosEnding::kAfterLeaving - 0.5, c.leave)) << "checks go on a while";
    EXPECT_EQ(run.For(1), c.over);
  }
}

TEST(ChaosEnding, RestartsBeforeTheEndGoOnWithTheNewStart) {
  ChaosRunFrames run(false);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(run.For(30, [](ChaosSnapshot& s) { ++s.levelStart; }));
  EXPECT_FALSE(run.CompleteAndLeave(1, 1));
  EXPECT_TRUE(run.For(ChaosEnding::kAfterLeaving));
}

TEST(ChaosEnding, ACampaignIsOverOnlyOnceEveryLevelWasCompletedAndLeft) {
  ChaosRunFrames run(true);
  EXPECT_FALSE(run.For(10, OutOfLevel)) << "the menu does not end a campaign";
  EXPECT_EQ(run.ending().nextLevel(), std::make_pair(1, 1));
  run.For(1, [](ChaosSnapshot& s) { s.inLevel = true; });
  for (int mode = 1; mode <= 3; ++mode)
    for (int level = 1; level <= 5; ++level) {
      EXPECT_EQ(run.ending().nextLevel(), std::make_pair(mode, level));
      // A failed try first: it does not count.
      run.For(2, [&](ChaosSnapshot& s) {
        s.mode = mode;
        s.level = level;
        s.levelEnded = true;
        s.modals = {"level failed"};
      });
      EXPECT_FALSE(run.For(ChaosEnding::kAfterLeaving + 1, OutOfLevel));
      run.For(1, [](ChaosSnapshot& s) {
        s.inLevel = true;
        ++s.levelStart;
      });
      const bool last = mode == 3 && level == 5;
      EXPECT_FALSE(run.CompleteAndLeave(mode, level));
      EXPECT_EQ(run.For(ChaosEnding::kAfterLeaving), last) << mode << "-" << level;
    }
  EXPECT_TRUE(run.ending().campaignComplete());
}

TEST(ChaosEnding, ALevelThatDoesNotEndForTooLongIsOverdue) {
  ChaosRunFrames run(false);
  run.For(ChaosEnding::kLongestLevel - 1);
  EXPECT_FALSE(run.ending().Overdue(run.now()));
  run.For(2, [](ChaosSnapshot& s) {
    s.levelEnded = true;
    s.modals = {"level failed"};
  });
  run.For(ChaosEnding::kLongestLevel - 5, [](ChaosSnapshot& s) {
    ++s.levelStart;
    s.levelEnded = false;
    s.modals.clear();
  });
  EXPECT_FALSE(run.ending().Overdue(run.now())) << "a level end starts the wait again";
  run.For(10);
  EXPECT_TRUE(run.ending().Overdue(run.now()));
  run.For(1, [](ChaosSnapshot& s) { ++s.levelStart; });
  EXPECT_FALSE(run.ending().Overdue(run.now())) << "so does a restart";
}

}  // namespace
