#pragma once
// SteppedPilot: a LevelPilot stepped by the frame loop itself, for a window that the game's own
// loop runs (a screenshot of a level the autopilot drives: --screenshot with --autopilot and a
// directly started level). It steps the pilot at the start of every frame after the first,
// which is the pilot's "after every engine frame".
#include "app/LevelPilot.h"
#include "platform/core/System.h"

class SteppedPilot : public engine::System {
 public:
  explicit SteppedPilot(engine::Engine& engine) : pilot_(engine) {}

  void BeginFrame() override {
    if (started_) pilot_.Step();
    started_ = true;
  }

 private:
  LevelPilot pilot_;
  bool started_ = false;
};
