#pragma once
// SteppedPilot: a LevelPilot stepped by the frame loop itself, for the autopilot on one level in
// a window the game's own loop runs: a demo at real speed (--autopilot with a display), or an
// offscreen capture of frame N of its run (--screenshot FILE --autopilot --frames N). It steps
// the pilot at the start of every frame after the first, which is the pilot's "after every
// engine frame", and ends the run PilotRun::kAfterResultSeconds of game time after the result
// panel shows.
#include "app/LevelPilot.h"
#include "platform/core/System.h"

class SteppedPilot : public engine::System {
 public:
  explicit SteppedPilot(engine::Engine& engine) : pilot_(engine) {}

  void BeginFrame() override;

  // 1 when the level failed or the pilot found nothing to drive; 0 while it plays or once the
  // level completed.
  int exitCode() const { return pilot_.outcome() == LevelPilot::Outcome::Failed ? 1 : 0; }

 private:
  LevelPilot pilot_;
  bool started_ = false;
  double resultAt_ = -1;  // game time the result panel showed
};
