#pragma once
// ChaosPlayer: a careless, impatient player, reproducible from its seed. After every frame it
// looks at the screen and acts, only through the input feed (FeedHands), like a person at the
// window:
//   - it drives the level's route and presses the objective's OK, the engine and the door (the
//     level pilot's route following, with these hands), so most runs reach the end;
//   - it taps any button that shows at random moments, often twice or three times within one to
//     five frames;
//   - it holds the throttle, the brake or an arrow for random lengths, also into and through cut
//     scenes, stops, panels and pauses;
//   - it pauses at random, most of all in the frames around trigger volumes (stops, cut scenes,
//     hurdles), and resumes after a while (now and then it restarts or leaves instead, up to
//     kEarlyLeaves times a level, so that a long level still reaches its end);
//   - it loses and regains the window's focus (letting go of everything, as the window does);
//   - it presses keys on every panel and during cut scenes (Space and Return skip them, as its
//     taps on the "Skip" button do);
//   - on the result panel it presses Next, Restart or Menu after a random delay, also twice;
//     when the complete panel offers the rewarded ad, it decides once (kWatchAdChance) to take
//     it: it taps the offer after a moment and then keeps its hands off the panel until the
//     offer says what became of the ad (or kAdPatienceSeconds of real time have passed), so the
//     ad is watched to its end.
// Its randomness is a stream of its own seeded from the run's seed (RandomStream), so its draws
// never shift the game's: replaying its inputs without it gives the same game.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "app/ChaosSnapshot.h"
#include "app/FeedHands.h"
#include "platform/core/Object.h"
#include "platform/core/RandomStream.h"
#include "platform/core/Ref.h"

namespace engine {
class Engine;
}  // namespace engine

class LevelPilot;

class ChaosPlayer {
 public:
  ChaosPlayer(engine::Engine& engine, std::uint64_t seed);
  ~ChaosPlayer();

  // After each frame, with the frame's snapshot and the level's trigger volumes.
  void Step(const ChaosSnapshot& s, const std::vector<engine::Ref<engine::Object>>& volumes);

  // Per frame, how likely each whim is.
  static constexpr float kTapChance = 1.0f / 120;
  static constexpr float kHoldChance = 1.0f / 200;
  static constexpr float kPauseChance = 1.0f / 900;
  static constexpr float kFocusChance = 1.0f / 1500;
  static constexpr float kPanelKeyChance = 1.0f / 45;
  static constexpr float kVolumeDistance = 14.0f;   // m from a volume where pausing is tempting
  static constexpr float kWatchAdChance = 0.5f;     // per offer of the rewarded ad
  static constexpr double kAdPatienceSeconds = 60;  // real time it waits for the ad's end
  // How often it leaves a level before its end (Restart or Menu), per level of the selection.
  static constexpr int kEarlyLeaves = 2;

 private:
  struct Later {
    std::int64_t frame;
    std::function<void()> act;
  };
  void At(int framesFromNow, std::function<void()> act);
  void RunDue();
  void NewLevel();
  // Taps the object, and maybe again (and again) within one to five frames.
  void Taps(const engine::Ref<engine::Object>& object);
  void TapAnyButton(const ChaosSnapshot& s);
  void HoldSomething();
  void Pause();
  void AroundVolumes(const std::vector<engine::Ref<engine::Object>>& volumes);
  void OnPanels(const ChaosSnapshot& s);
  // The complete panel's rewarded ad offer; true while it is watching (hands off the panel).
  bool WatchesTheAd();
  void LoseFocus();

  engine::Engine& engine_;
  engine::RandomStream random_;
  FeedHands hands_;
  std::unique_ptr<LevelPilot> pilot_;
  std::vector<Later> later_;
  int levelStart_ = 0;
  int mode_ = 0, level_ = 0;  // the level of the selection being played
  int earlyLeaves_ = 0;       // early leaves it may still make on it
  bool focused_ = true;
  std::int64_t pauseChoiceAt_ = -1, endChoiceAt_ = -1;  // frame of the scheduled choice
  std::set<const engine::Object*> pausedAround_;        // volumes already tempted by
  bool adDecided_ = false;     // it chose whether to take this level end's offer
  double watchingSince_ = -1;  // real time it chose to watch; negative: not watching
};
