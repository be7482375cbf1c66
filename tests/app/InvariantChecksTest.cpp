// The chaos player's invariant checks: each one fires on a small run that breaks it, names
// itself and the moment, and stays quiet on a healthy run (and on its near misses).
#include "app/InvariantChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Frames advances its clocks by this step, so For(1) plays 60 frames.
constexpr double kStep = 1.0 / 60.0;

// A level being driven: the bus answers, a pedal is held, nothing is up, the save as at start.
ChaosSnapshot Driving() {
  // The cases change only the fields they are about, so this starting state must itself break no
  // check; otherwise the cases that expect "" would fail.
  ChaosSnapshot s;
  s.inLevel = true;
  s.levelStart = 1;
  s.mode = 1;
  s.level = 1;
  s.canMoveOn = s.driving = s.pedalHeld = true;
  s.speed = 5;
  // One entry per mode, indexed from 0: mode 1 uses progress[0]. The value 1 means that only the
  // first level is open, and completing it raises the entry to 2.
  s.progress = {1, 1, 1};
  // The time scale cases are built around this value: a stop of 5.5 s passes and one of 7 s
  // breaks.
  s.adCountdownSeconds = 5;
  return s;
}

// A run: frames of `seconds` each changed by `change` (given the time since the run's start).
class Frames {
 public:
  // Plays the frames one by one: advance both clocks, apply the change, keep the result, check it.
  // The change gets t = 0 on the first frame of each call, not the time since the start of the
  // whole run.
  Frames& For(double seconds, const std::function<void(ChaosSnapshot&, double)>& change = {}) {
    // The small margin absorbs rounding in the summed steps. Without it a sum that ends just under
    // `seconds` would add one frame too many.
    for (double t = 0; t < seconds - 1e-9; t += kStep) {
      now_.time += kStep;
      now_.realTime += kStep;
      ChaosSnapshot s = now_;
      if (change) change(s, t);
      // The changed snapshot becomes the base of the next frame, so a field set once stays set
      // through later calls until something sets it back.
      now_ = s;
      // Only the first broken invariant is kept. The run plays on after it, but the checks are not
      // called again.
      if (!broken_) broken_ = checks_.Check(s);
    }
    return *this;
  }
  // A call of one step's length runs the loop exactly once, so the change happens in a single
  // frame and its values then persist.
  Frames& Frame(const std::function<void(ChaosSnapshot&)>& change) {
    return For(kStep, [&](ChaosSnapshot& s, double) { change(s); });
  }
  // The empty string for a healthy run matches the "" that a Case expects when nothing breaks.
  std::string broken() const { return broken_ ? broken_->name : ""; }
  const std::optional<InvariantChecks::Broken>& result() const { return broken_; }
  // Edits made before the first For reach the checks with the first frame, as the state the run
  // begins with and not as a change during it.
  ChaosSnapshot& now() { return now_; }

 private:
  InvariantChecks checks_;
  ChaosSnapshot now_ = Driving();
  std::optional<InvariantChecks::Broken> broken_;
};

// Drive, reach the end, get paid once, press Next, play the next level.
Frames& HealthyLevel(Frames& run) {
  // Progress and coins rise in the same frame, the panel is gone before time stops, and levelStart
  // and level go up together. The stop lasts 4 s, within the 5 s countdown.
  return run.For(60)
      .Frame([](ChaosSnapshot& s) {
        s.driving = s.pedalHeld = false;
        s.speed = 0;
        s.modals = {"level complete"};
        s.levelEnded = true;
        s.progress[0] = 2;
        s.coins = 1500;
      })
      .For(3)
      .Frame([](ChaosSnapshot& s) {
        s.modals.clear();
        s.timeScale = 0;  // the ad countdown before the next level
      })
      .For(4)
      .Frame([](ChaosSnapshot& s) {
        s.timeScale = 1;
        s.levelStart = 2;
        s.level = 2;
        s.levelEnded = false;
        s.driving = s.pedalHeld = true;
      })
      .For(10);
}

TEST(InvariantChecks, AHealthyRunBreaksNothing) {
  Frames run;
  HealthyLevel(run);
  EXPECT_EQ(run.broken(), "");
}

// `play` drives a fresh run from the Driving state, and `broken` is the exact name of the
// invariant expected to fire first.
struct Case {
  const char* what;
  std::function<void(Frames&)> play;
  const char* broken;  // "" = nothing broken
};

class InvariantCase : public testing::TestWithParam<Case> {};

TEST_P(InvariantCase, FiresOnlyWhenBroken) {
  Frames run;
  GetParam().play(run);
  EXPECT_EQ(run.broken(), GetParam().broken) << GetParam().what;
  if (run.result()) {
    // rfind with position 0 can match only at the beginning, so this tests that the message starts
    // with the name and the moment.
    EXPECT_EQ(run.result()->Message().rfind("invariant broken: " + run.broken() + " at t=", 0), 0u)
        << run.result()->Message();
  }
}

// Has the signature For expects, so it can be passed directly or called first inside a lambda that
// then sets more fields.
void NothingToDo(ChaosSnapshot& s, double) {
  s.canMoveOn = s.driving = s.pedalHeld = false;
  s.speed = 0;
}

// The level ends: level 2 opens and the unlock reward is paid.
void EndsPaid(Frames& r) {
  r.For(1).Frame([](ChaosSnapshot& s) {
    s.progress[0] = 2;
    s.coins = 1500;
  });
}

// The ended level is restarted, then the rewarded ad its panel offered shows and pays.
void RestartedThenAdPays(Frames& r) {
  // levelStart goes up while level stays 1, which is how a restart differs from Next.
  r.For(2).Frame([](ChaosSnapshot& s) { s.levelStart = 2; });
  r.For(1).Frame([](ChaosSnapshot& s) { s.rewardedAd = true; });
  r.For(3).Frame([](ChaosSnapshot& s) {
    // The ad closes in the frame its reward arrives: 1500 from the completion plus 1500 makes
    // 3000.
    s.rewardedAd = false;
    s.coins = 3000;
  });
}

// Many rows come in pairs on either side of a limit, such as 29 s and 31 s with nothing to do.
// When a limit changes, both sides need to move with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvariantCase,
    testing::Values(
        Case{"31 s with nothing to drive or press", [](Frames& r) { r.For(31, NothingToDo); },
             "never stuck"},
        Case{"29 s with nothing to do, then a control",
             [](Frames& r) {
               // The idle time adds up to 58 s, so this passes only if the 5 s with something to
               // do start the count anew.
               r.For(29, NothingToDo)
                   .For(5, [](ChaosSnapshot& s, double) { s.canMoveOn = true; })
                   .For(29, NothingToDo);
             },
             ""},
        Case{"a 35 s cut scene, then the objective",
             [](Frames& r) {
               // 35 s would break the plain limit, so the cut scene flag has to allow more time.
               r.For(35, [](ChaosSnapshot& s, double t) {
                 NothingToDo(s, t);
                 s.cutScene = true;
               });
             },
             ""},
        Case{"a cut scene that never ends",
             [](Frames& r) {
               // The allowance for a cut scene is finite: 35 s passes above, 75 s does not.
               r.For(75, [](ChaosSnapshot& s, double t) {
                 NothingToDo(s, t);
                 s.cutScene = true;
               });
             },
             "never stuck"},
        Case{"the game holds the throttle nobody holds",
             [](Frames& r) {
               r.For(1).Frame([](ChaosSnapshot& s) { s.heldWithoutControl = "the throttle"; });
             },
             "no held input without a visible control"},
        Case{"speeding up with no pedal for 3 s",
             [](Frames& r) {
               r.For(3, [](ChaosSnapshot& s, double t) {
                 s.pedalHeld = false;
                 // Rises from 5 to about 6.8 over the 3 s. The slope case below uses the same
                 // curve, so onSlope alone makes the difference.
                 s.speed = 5 + 0.6f * static_cast<float>(t);
               });
             },
             "no speed-up without a pedal"},
        Case{"rolling down a slope with no pedal",
             [](Frames& r) {
               r.For(3, [](ChaosSnapshot& s, double t) {
                 s.pedalHeld = false;
                 s.onSlope = true;
                 s.speed = 5 + 0.6f * static_cast<float>(t);
               });
             },
             ""},
        Case{"coasting slower with no pedal",
             [](Frames& r) {
               r.For(5, [](ChaosSnapshot& s, double t) {
                 s.pedalHeld = false;
                 s.speed = 5 - 0.5f * static_cast<float>(t);
               });
             },
             ""},
        Case{"paid twice for one level",
             [](Frames& r) {
               HealthyLevel(r);
               // HealthyLevel leaves 1500 coins and level 2 under way, so this second payment
               // comes with no newly opened level to account for it.
               r.Frame([](ChaosSnapshot& s) { s.coins += 1500; });
             },
             "progress and coins"},
        Case{"the complete panel's ad pays the reward once more",
             [](Frames& r) {
               EndsPaid(r);
               // The same 1500 without new progress is accepted here, because the completion's
               // reward may be paid once more by the ad.
               r.For(6).Frame([](ChaosSnapshot& s) { s.coins = 3000; });
             },
             ""},
        Case{"the complete panel's ad pays twice",
             [](Frames& r) {
               EndsPaid(r);
               r.For(6).Frame([](ChaosSnapshot& s) { s.coins = 3000; });
               r.For(6).Frame([](ChaosSnapshot& s) { s.coins = 4500; });
             },
             "progress and coins"},
        Case{"the complete panel's ad pays after the level was restarted",
             [](Frames& r) {
               EndsPaid(r);
               RestartedThenAdPays(r);
             },
             ""},
        Case{"the ad of a restarted level pays twice",
             [](Frames& r) {
               EndsPaid(r);
               RestartedThenAdPays(r);
               r.For(3).Frame([](ChaosSnapshot& s) { s.coins = 4500; });
             },
             "progress and coins"},
        Case{"paid without a level opened",
             [](Frames& r) { r.For(1).Frame([](ChaosSnapshot& s) { s.coins = 1500; }); },
             "progress and coins"},
        Case{"a locked level's completion opens levels",
             [](Frames& r) {
               // Set before the first frame, with progress[0] still 1, so level 3 is being played
               // while locked. Opening level 4 and paying for it must then count as broken.
               r.now().level = 3;
               r.For(1).Frame([](ChaosSnapshot& s) {
                 s.progress[0] = 4;
                 s.coins = 1500;
               });
             },
             "progress and coins"},
        Case{"progress of a mode not played",
             [](Frames& r) {
               r.For(1).Frame([](ChaosSnapshot& s) {
                 // The run plays mode 1, while progress[1] belongs to mode 2.
                 s.progress[1] = 2;
                 s.coins = 1500;
               });
             },
             "progress and coins"},
        Case{"the first level of a fresh save opens level 2",
             [](Frames& r) {
               // A fresh save holds 0 where a started one holds 1, so completing level 1 goes
               // straight from 0 to 2 and must not look like a skipped level.
               r.now().progress = {0, 0, 0};
               r.For(1).Frame([](ChaosSnapshot& s) {
                 s.progress[0] = 2;
                 s.coins = 1500;
               });
             },
             ""},
        Case{"progress beyond the last level",
             [](Frames& r) { r.For(1).Frame([](ChaosSnapshot& s) { s.progress[2] = 6; }); },
             "progress and coins"},
        Case{"a bus bought in the menu",
             [](Frames& r) {
               // The price is 10000, and busBought in the same frame is what explains the drop.
               r.now().coins = 12000;
               r.For(1).Frame([](ChaosSnapshot& s) {
                 s.coins = 2000;
                 s.busBought = true;
               });
             },
             ""},
        Case{"Next skips a level",
             [](Frames& r) {
               r.For(1).Frame([](ChaosSnapshot& s) {
                 // One new start moves the level from 1 to 3, where only 1 (a restart) or 2 (Next)
                 // would fit.
                 s.levelStart = 2;
                 s.level = 3;
               });
             },
             "left once"},
        Case{"Restart plays the same level",
             [](Frames& r) { r.For(1).Frame([](ChaosSnapshot& s) { s.levelStart = 2; }).For(1); },
             ""},
        Case{"the pause and the failed panel at once",
             [](Frames& r) {
               r.For(1).Frame([](ChaosSnapshot& s) { s.modals = {"pause", "level failed"}; });
             },
             "one modal at a time"},
        Case{"a 2 s fade",
             [](Frames& r) {
               // The 9 s of clear picture outlast the 6 s that break the next case, so a count
               // that ran on after the fade would show up here.
               r.For(2, [](ChaosSnapshot& s, double) {
                  s.blackScreen = true;
                }).For(9, [](ChaosSnapshot& s, double) { s.blackScreen = false; });
             },
             ""},
        Case{"a black screen that stays",
             [](Frames& r) { r.For(6, [](ChaosSnapshot& s, double) { s.blackScreen = true; }); },
             "black screen fades"},
        Case{"time scale 0 through the ad countdown",
             [](Frames& r) {
               r.For(5.5, [](ChaosSnapshot& s, double) {
                  s.timeScale = 0;
                }).For(1, [](ChaosSnapshot& s, double) { s.timeScale = 1; });
             },
             ""},
        Case{"time scale 0 long after the countdown",
             [](Frames& r) { r.For(7, [](ChaosSnapshot& s, double) { s.timeScale = 0; }); },
             "time scale"},
        Case{"a level starting slowed down",
             [](Frames& r) {
               // The slowdown arrives in the same frame as the new levelStart, so the level begins
               // at half speed.
               r.For(1).Frame([](ChaosSnapshot& s) {
                 s.levelStart = 2;
                 s.timeScale = 0.5f;
               });
             },
             "time scale"},
        Case{"an error line",
             [](Frames& r) {
               r.For(1).Frame([](ChaosSnapshot& s) {
                 s.errors = {"error: ShaderScript.Update on '/Bus': no material"};
               });
             },
             "no error line"}));

TEST(InvariantChecks, ReportsTheFirstBrokenOneOnceWithItsMoment) {
  // Calls Check directly because Frames stops checking after the first break, and the last
  // expectation needs a call after it.
  InvariantChecks checks;
  ChaosSnapshot s = Driving();
  s.time = 12.5;
  EXPECT_FALSE(checks.Check(s));
  s.time += kStep;
  // Two invariants break in one frame, two modals at once and an error line. The expected message
  // shows that the error line is reported ahead of the modals.
  s.modals = {"pause", "level complete"};
  s.errors = {"error: x"};
  const auto broken = checks.Check(s);
  ASSERT_TRUE(broken);
  // 12.5 plus one step is 12.5167, printed as 12.52.
  EXPECT_EQ(broken->Message(), "invariant broken: no error line at t=12.52: error: x");
  // The unchanged snapshot still breaks both rules, yet a second call reports nothing.
  EXPECT_FALSE(checks.Check(s));
}

}  // namespace
