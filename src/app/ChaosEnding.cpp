/*
 * Decides from successive snapshots when a run is over and which campaign level comes next. Over
 * builds up the timers and the set of completed levels; the other methods only read them.
 */
#include "app/ChaosEnding.h"

#include <algorithm>

bool ChaosEnding::Over(const ChaosSnapshot& s) {
  if (since_ < 0 || (s.inLevel && s.levelStart != start_)) {
    since_ = s.time;
    start_ = s.levelStart;
  }
  // Runs once per level start, so later frames with the panel still up do not reset the timers.
  if (s.inLevel && s.levelEnded && s.levelStart != endedStart_) {
    endedStart_ = s.levelStart;
    goneAt_ = -1;
    since_ = s.time;
    counted_ = false;
  }
  const bool complete =
      std::find(s.modals.begin(), s.modals.end(), "level complete") != s.modals.end();
  if (s.inLevel && complete && !counted_) {
    completed_.insert({s.mode, s.level});
    counted_ = true;
  }
  if (endedStart_ >= 0 && goneAt_ < 0 && (!s.inLevel || s.levelStart != endedStart_))
    goneAt_ = s.realTime;
  if (s.inLevel)
    outSince_ = -1;
  else if (outSince_ < 0)
    outSince_ = s.realTime;
  if (campaign_) return campaignComplete() && goneAt_ >= 0 && s.realTime - goneAt_ >= kAfterLeaving;
  // A level gone at 40 s of real time ends the run from 43 s on.
  return (goneAt_ >= 0 && s.realTime - goneAt_ >= kAfterLeaving) ||
         (outSince_ >= 0 && s.realTime - outSince_ >= kAfterLeaving);
}

bool ChaosEnding::Overdue(const ChaosSnapshot& s) const {
  return since_ >= 0 && s.time - since_ >= kLongestLevel;
}

std::pair<int, int> ChaosEnding::nextLevel() const {
  for (int mode = 1; mode <= kModes; ++mode)
    for (int level = 1; level <= kLevelsPerMode; ++level)
      if (!completed_.count({mode, level})) return {mode, level};
  return {kModes, kLevelsPerMode};
}

bool ChaosEnding::campaignComplete() const {
  // The set holds each pair once, so replaying a level does not bring the total of 15 closer.
  return completed_.size() == static_cast<std::size_t>(kModes * kLevelsPerMode);
}
