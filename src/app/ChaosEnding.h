#pragma once
// ChaosEnding: when a chaos run is over, read from its snapshots alone (whoever pressed what).
//   One level: once the level has ended (its complete or failed panel showed) and was left by
//   the panel's Next, Restart or Menu (tapped, by a key or by a stray tap), kAfterLeaving real
//   seconds after the level went (the checks go on for late passengers and a second tap); or
//   kAfterLeaving after the run left the gameplay scene by any way (the pause panel's Menu).
//   A campaign: once every level of the three modes has been completed, kAfterLeaving after the
//   last one went; out of the gameplay scene it only asks for the next level (nextLevel()).
// A run whose level does not end within kLongestLevel seconds of game time from its start (a
// restart starts it again) is overdue.
#include <set>
#include <utility>

#include "app/ChaosSnapshot.h"

class ChaosEnding {
 public:
  static constexpr double kAfterLeaving = 3.0;  // real seconds
  static constexpr double kLongestLevel = 900.0;
  static constexpr int kModes = 3, kLevelsPerMode = 5;

  explicit ChaosEnding(bool campaign) : campaign_(campaign) {}

  // After every frame: whether the run is over.
  bool Over(const ChaosSnapshot& s);
  // The level has not ended within kLongestLevel of game time from its start (or the run's).
  bool Overdue(const ChaosSnapshot& s) const;
  // The campaign's first level not completed yet (mode, level).
  std::pair<int, int> nextLevel() const;
  bool campaignComplete() const;

 private:
  bool campaign_;
  std::set<std::pair<int, int>> completed_;
  int endedStart_ = -1;  // the level start that ended
  bool counted_ = false;
  double goneAt_ = -1;    // real time when the ended level went
  double outSince_ = -1;  // real time since no level runs
  double since_ = -1;     // game time of the run's or the level's start, or its end
  int start_ = -1;        // the level start it counts from
};
