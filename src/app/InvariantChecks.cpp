/*
 * Watches a chaos run for broken rules by comparing each ChaosSnapshot with the one before it.
 * Check is the entry point: it looks for error lines, then asks Screen, Save, Inputs and Stuck in
 * that order, and the first break found is the one returned. The helpers keep their timers and
 * counters between calls and read last_ as the previous state, so snapshots must arrive in the
 * order they were taken. After one break the checks stay silent.
 */
#include "app/InvariantChecks.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Fixed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

std::string InvariantChecks::Broken::Message() const {
  return "invariant broken: " + name + " at t=" + Fixed(time) + ": " + details;
}

InvariantChecks::Broken InvariantChecks::Break(const char* name, const ChaosSnapshot& s,
                                               std::string details) const {
  return {name, s.time, std::move(details)};
}

// The first snapshot only becomes the baseline: nothing in it is judged, not even its error lines.
std::optional<InvariantChecks::Broken> InvariantChecks::Check(const ChaosSnapshot& now) {
  if (broken_) return std::nullopt;
  if (first_) {
    last_ = now;
    first_ = false;
  }
  std::optional<Broken> b;
  if (!now.errors.empty()) b = Break("no error line", now, now.errors.front());
  if (!b) b = Screen(now);
  if (!b) b = Save(now);
  if (!b) b = Inputs(now);
  if (!b) b = Stuck(now);
  // Replaced only after the helpers have run, since they read last_ as the previous snapshot.
  last_ = now;
  broken_ = b.has_value();
  return b;
}

// Adds up game time in which the player has no way forward. A new level, being out of a level or a
// control that moves on clears both sums.
std::optional<InvariantChecks::Broken> InvariantChecks::Stuck(const ChaosSnapshot& s) {
  const bool newLevel = s.levelStart != last_.levelStart;
  if (!s.inLevel || s.canMoveOn || newLevel) {
    stuck_ = cutScene_ = 0;
    return std::nullopt;
  }
  const double dt = std::max(0.0, s.time - last_.time);
  if (s.cutScene) {
    // A cut scene pauses the stuck sum for its first kCutSceneSeconds without clearing it; time
    // beyond that counts as stuck.
    cutScene_ += dt;
    if (cutScene_ <= kCutSceneSeconds) return std::nullopt;
  } else {
    cutScene_ = 0;
  }
  stuck_ += dt;
  if (stuck_ <= kStuckSeconds) return std::nullopt;
  return Break("never stuck", s,
               "for " + Fixed(stuck_) +
                   " s of game time the bus could not be driven and no "
                   "control moved the level on" +
                   (s.cutScene ? " (a cut scene shows)" : "") + " (mode " + std::to_string(s.mode) +
                   " level " + std::to_string(s.level) + ")" +
                   (s.situation.empty() ? "" : "; " + s.situation));
}

std::optional<InvariantChecks::Broken> InvariantChecks::Inputs(const ChaosSnapshot& s) {
  if (!s.heldWithoutControl.empty())
    return Break("no held input without a visible control", s,
                 "the game holds " + s.heldWithoutControl +
                     " while the player holds no visible control for it");
  // No pedal, no slope, driving: the bus may keep its speed or lose it, not gain it.
  if (!s.driving || s.pedalHeld || s.onSlope || s.levelStart != last_.levelStart) {
    // -1 marks that no measurement runs; the next snapshot that qualifies starts one.
    speedUpSince_ = -1;
    return std::nullopt;
  }
  // The window starts again at each lower speed, so the gain is measured from the lowest one.
  // Slowing from 5 to 3 m/s and then rising to 4 counts as a gain of 1, not as a loss.
  if (speedUpSince_ < 0 || s.speed < speedUpFrom_) {
    speedUpSince_ = s.time;
    speedUpFrom_ = s.speed;
    return std::nullopt;
  }
  // Both limits must be passed, so a short jolt is tolerated, while a slow gain still adds up
  // because the window stays open.
  if (s.time - speedUpSince_ > kSpeedUpSeconds && s.speed - speedUpFrom_ > kSpeedUpMetres)
    return Break("no speed-up without a pedal", s,
                 "with no pedal held the bus sped up from " + Fixed(speedUpFrom_) + " to " +
                     Fixed(s.speed) + " m/s in " + Fixed(s.time - speedUpSince_) + " s");
  return std::nullopt;
}

// Accepts a change of coins or progress only if it matches a known cause: a level's completion, a
// bus purchase or a rewarded ad. The change is charged to the mode and level of the previous
// snapshot.
std::optional<InvariantChecks::Broken> InvariantChecks::Save(const ChaosSnapshot& s) {
  const ChaosSnapshot& was = last_;
  if (s.rewardedAd) rewardedSeen_ = true;
  if (s.coins < 0) return Break("progress and coins", s, "coins " + std::to_string(s.coins));
  for (int m = 0; m < 3; ++m)
    if (s.progress[m] < 0 || s.progress[m] > kMaxProgress)
      return Break("progress and coins", s,
                   "progress of mode " + std::to_string(m + 1) + " is " +
                       std::to_string(s.progress[m]) + ", outside 0 to " +
                       std::to_string(kMaxProgress));
  if (s.levelStart != was.levelStart) {
    // An ended level's offer may still pay after the level was left: the ad shows late (a
    // slow network) and its reward lands in the next level.
    if (saveChanges_ == 1 && !adRewarded_) ++rewardsDue_;
    // The counters belong to one level, so they restart here, after the unpaid offer above has
    // been carried over in rewardsDue_.
    saveChanges_ = 0;
    adRewarded_ = false;
    if (s.timeScale != 1)
      return Break("time scale", s,
                   "the level started at time scale " + Fixed(s.timeScale) + ", not 1");
    // Left once: Restart plays the level again, Next the mode's next one.
    if (was.inLevel && s.mode == was.mode && s.level != was.level && s.level != was.level + 1)
      return Break("left once", s,
                   "after mode " + std::to_string(was.mode) + " level " +
                       std::to_string(was.level) + " came level " + std::to_string(s.level));
  }
  const int coins = s.coins - was.coins;
  int risen = -1;
  for (int m = 0; m < 3; ++m) {
    if (s.progress[m] == was.progress[m]) continue;
    // Progress 0 and 1 both mean that level 1 is the furthest open. Completing it gives 2 from
    // either (0 + 2 or 1 + 1); completing level 2 then gives 3.
    const int open = std::max(was.progress[m], 1);  // the furthest open level
    const bool played = m + 1 == was.mode;
    if (!played || s.progress[m] != was.progress[m] + (was.progress[m] == 0 ? 2 : 1) ||
        was.level != open || risen >= 0)
      return Break("progress and coins", s,
                   "progress of mode " + std::to_string(m + 1) + " went from " +
                       std::to_string(was.progress[m]) + " to " + std::to_string(s.progress[m]) +
                       " after playing mode " + std::to_string(was.mode) + " level " +
                       std::to_string(was.level));
    risen = m;
  }
  if (coins == 0 && risen < 0) return std::nullopt;
  // The fall in coins must equal one bus price exactly, and the snapshot must report the purchase.
  const bool purchase = s.busBought && std::find(std::begin(kBusPrices), std::end(kBusPrices),
                                                 -coins) != std::end(kBusPrices);
  if (purchase && risen < 0) return std::nullopt;
  // An older level's reward is settled before this level's own, which leaves adRewarded_ unset so
  // that this level's offer can still pay.
  if (coins == kReward && risen < 0 && rewardsDue_ > 0 && rewardedSeen_) {
    --rewardsDue_;  // the ad of a level left before its reward came paid
    rewardedSeen_ = false;
    return std::nullopt;
  }
  if (coins == kReward && risen < 0 && saveChanges_ == 1 && !adRewarded_) {
    adRewarded_ = true;  // the rewarded ad after the completion paid
    return std::nullopt;
  }
  if (coins != kReward || risen < 0)
    return Break("progress and coins", s,
                 "coins changed by " + std::to_string(coins) +
                     (risen < 0 ? " with no level opened" : "") + " (mode " +
                     std::to_string(was.mode) + " level " + std::to_string(was.level) + ")");
  // What gets here is a completion: kReward coins and one opened level in the same snapshot. A
  // level may do this once.
  if (++saveChanges_ > 1)
    return Break("progress and coins", s,
                 "the end of mode " + std::to_string(was.mode) + " level " +
                     std::to_string(was.level) + " changed the save twice");
  return std::nullopt;
}

// The black screen is timed in game time, but a freeze in real time, because game time does not
// advance at time scale 0.
std::optional<InvariantChecks::Broken> InvariantChecks::Screen(const ChaosSnapshot& s) {
  if (s.modals.size() > 1) return Break("one modal at a time", s, Join(s.modals) + " show at once");
  if (!s.blackScreen) {
    blackSince_ = -1;
  } else {
    // The first black snapshot starts the clock, so its own age is 0.
    if (blackSince_ < 0) blackSince_ = s.time;
    if (s.time - blackSince_ > kFadeSeconds)
      return Break("black screen fades", s,
                   "the black screen has shown for " + Fixed(s.time - blackSince_) + " s");
  }
  if (s.timeScale != 0) {
    frozenSince_ = -1;
  } else {
    if (frozenSince_ < 0) frozenSince_ = s.realTime;
    // Taken from the current snapshot, so the limit follows the ad countdown as it is reported
    // now.
    const double limit = s.adCountdownSeconds + kTimeScaleGrace;
    if (s.realTime - frozenSince_ > limit)
      return Break("time scale", s,
                   "time scale 0 for " + Fixed(s.realTime - frozenSince_) +
                       " real seconds (the ad countdown lasts " + Fixed(s.adCountdownSeconds) +
                       ")");
  }
  return std::nullopt;
}
