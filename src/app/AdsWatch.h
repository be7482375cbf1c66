#pragma once
// Watches what ads do to the game during an autopilot run: how long the time scale stays at 0
// at a stretch (the loading countdown holds it there for a few seconds) and how long the
// full-screen cover stays up (while a full-screen ad is on screen). A stretch longer than
// kStuckSeconds of real time, or a cover still up when the run ends, means the ads froze or
// covered the game. The stress table of rough sandbox settings (make ads-stress) reads its
// line; the run's exit code reports it.
#include <string>

#include "platform/core/System.h"

namespace engine {
class Engine;
}

class AdsWatch : public engine::System {
 public:
  static constexpr double kStuckSeconds = 20;

  explicit AdsWatch(engine::Engine&) {}

  void Render() override;

  double longestTimeScaleZero() const { return longestZero_; }
  double longestCover() const { return longestCover_; }
  bool coverUp() const { return coverSince_ >= 0; }
  // No stretch too long and no cover left up.
  bool Healthy() const;
  // "ads watch: ok: longest time scale 0 stretch 5.0 s, longest cover 5.3 s, cover down".
  std::string Summary() const;

 private:
  double zeroSince_ = -1;  // real time the current stretch began; negative: none
  double coverSince_ = -1;
  double longestZero_ = 0;
  double longestCover_ = 0;
};
