#pragma once
// InvariantChecks: the game's invariants that must hold at any timing, checked after every frame
// on a ChaosSnapshot. The first broken one is reported once with its name, the game time and
// what was seen:
//   never stuck         within kStuckSeconds of game time (cut scenes' own lengths aside, up to
//                       kCutSceneSeconds each) the bus can be driven or a next-step control
//                       takes taps
//   no held input without a visible control
//                       the game holds no input whose control the player does not hold or cannot
//                       see
//   no speed-up without a pedal
//                       with no pedal held the bus does not speed up (by more than
//                       kSpeedUpMetres m/s) for more than kSpeedUpSeconds, slopes aside
//   progress and coins  a level end changes the save at most once; progress rises by one at most,
//                       for the mode played, from its furthest open level; coins change by the
//                       completion reward with it, or by a purchase, and once more by the reward
//                       alone after a completion that paid (the rewarded ad of the complete
//                       panel); nothing leaves its range
//   left once           a level is left once: the next level started is the same one (Restart)
//                       or the mode's next (Next)
//   one modal at a time at most one of the pause, complete and failed panels shows
//   black screen fades  the black screen does not stay longer than kFadeSeconds
//   time scale          never 0 longer than the ad countdown plus kTimeScaleGrace real seconds,
//                       and 1 when a level starts
//   no error line       no "error: " line in the log
#include <optional>
#include <string>

#include "app/ChaosSnapshot.h"

class InvariantChecks {
 public:
  struct Broken {
    std::string name;
    double time;
    std::string details;
    // "invariant broken: NAME at t=T: details"
    std::string Message() const;
  };

  static constexpr double kStuckSeconds = 30.0;
  static constexpr double kCutSceneSeconds = 40.0;
  static constexpr double kSpeedUpSeconds = 2.0;
  static constexpr float kSpeedUpMetres = 1.0f;
  static constexpr double kFadeSeconds = 5.0;
  static constexpr double kTimeScaleGrace = 1.0;
  static constexpr int kMaxProgress = 5;
  static constexpr int kReward = 1500;
  static constexpr int kBusPrices[] = {10000, 20000};

  // Checks one frame; the first broken invariant (and nothing after it).
  std::optional<Broken> Check(const ChaosSnapshot& now);

 private:
  std::optional<Broken> Stuck(const ChaosSnapshot& s);
  std::optional<Broken> Inputs(const ChaosSnapshot& s);
  std::optional<Broken> Save(const ChaosSnapshot& s);
  std::optional<Broken> Screen(const ChaosSnapshot& s);
  Broken Break(const char* name, const ChaosSnapshot& s, std::string details) const;

  bool first_ = true;
  ChaosSnapshot last_;
  bool broken_ = false;
  double stuck_ = 0, cutScene_ = 0;
  double speedUpSince_ = -1;
  float speedUpFrom_ = 0;
  int saveChanges_ = 0;        // changes of the save in this level
  bool adRewarded_ = false;    // the complete panel's ad paid in this level
  int rewardsDue_ = 0;         // ended levels left before their complete panel's ad paid
  bool rewardedSeen_ = false;  // a rewarded ad showed since a late reward was last taken
  double blackSince_ = -1, frozenSince_ = -1;
};
