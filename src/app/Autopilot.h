#pragma once
// The autopilot: plays the game the way a player does, through the same on-screen controls. It
// taps buttons at the centre of their rect on screen and types into text fields, feeding the
// pointer and the keyboard like the window does, one action at a time. A tap waits until its
// button can take it: shown, interactable and the topmost control at that point (not under a
// pop-up, the advertising countdown or a full-screen ad). Nothing of the game is called
// directly.
//
// It works through a queue of steps. Each step is looked at once a frame, after the frame's
// LateUpdate (Render), until it is done; the next step starts in the following frame, so it
// sees what the previous step's tap caused. A step that is not done within its time (real
// seconds: the advertising countdown stops game time) fails the run.
//
// The menu half lives here: PlayLevelFromMenu goes from the menu's first panel (the profile on
// a fresh save) through the showroom, the mode and the level to the gameplay scene. Once that
// scene runs, onGameplaySceneLoaded hands over to the level driver, which drives the level with
// the same step queue (Then, ThenTap, ThenWait) and calls LevelEnded when the level's complete
// or fail panel shows. In a campaign the driver then leaves the level: through the menu (its
// menu button), and the campaign plays the next level from there; or with "Next", which plays
// the mode's next level in the gameplay scene itself, handed to the driver again.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/System.h"

namespace engine {
class Button;
class Engine;
class Object;
}  // namespace engine

struct CommandLine;

class Autopilot : public engine::System {
 public:
  // One scripted step: called once a frame until it returns true. Steps that it queues (Then)
  // go right after it, in order, once it returns true; while it returns false they are dropped
  // (it queues them again on its next call).
  using Step = std::function<bool()>;

  static constexpr double kStepTimeout = 60.0;  // real seconds
  static constexpr const char* kMenuScene = "Menu_Manager";
  static constexpr const char* kGameplayScene = "Bus_GameScene";
  static constexpr const char* kPlayerName = "Pilot";

  explicit Autopilot(engine::Engine& engine);

  // The menu half. bus 0 picks the way the campaign does: bus 2 once it is owned or the coins
  // (10000) buy it, else bus 1; bus 1-3 insists on that bus, buying it when it is not owned.
  void PlayLevelFromMenu(int mode, int level, int bus = 0);
  // All fifteen levels in order, each through the menu, buying bus 2 when the coins allow. A
  // failed level is played again, up to kCampaignTries times. At the end it prints the coins
  // and each mode's progress and finishes.
  void Campaign();
  static constexpr int kCampaignTries = 3;

  // The level driver's side. Called when the gameplay scene runs its first frame after the
  // menu's loading screen; without a driver a single menu run finishes there (exit 0).
  std::function<void()> onGameplaySceneLoaded;
  // The level driver reports the level's end. `next`: it pressed "Next" on the complete panel,
  // which goes on to the mode's following level in the gameplay scene itself (the campaign
  // hands that level to the driver again, without the menu) or, after a mode's last level, to
  // the menu.
  void LevelEnded(bool completed, bool next = false);
  bool inCampaign() const { return campaign_; }
  // The choice of the current menu run: mode, level and the bus it selected.
  int mode() const { return mode_; }
  int level() const { return level_; }
  int bus() const { return chosenBus_; }

  // The step queue, for the menu flow and the level driver alike.
  void Then(std::string what, Step step, double timeoutSeconds = kStepTimeout);
  // Taps the button (or text field) at `path` once it can take a tap.
  void ThenTap(const std::string& path, double timeoutSeconds = kStepTimeout);
  void ThenWait(std::string what, std::function<bool()> condition,
                double timeoutSeconds = kStepTimeout);
  // Can the object at `path` take a tap now? (shown, interactable, topmost at its centre)
  bool CanTap(const std::string& path) const;
  // Is the object at `path` shown (active in the hierarchy)?
  bool Shown(const std::string& path) const;
  // Feeds a tap at the centre of the object at `path` (pointer down and up, taken in the next
  // frame). False when it has no rect on screen.
  bool TapNow(const std::string& path) const;

  // Ends the run: logs why, sets the exit code (1) and asks the app to quit.
  void Fail(const std::string& why);
  // Ends the run with this exit code.
  void Finish(int exitCode);
  bool finished() const { return finished_; }
  // Nothing queued and no level end waiting to be handled: it waits for a new run.
  bool idle() const { return steps_.empty() && levelEnd_ == LevelEnd::None; }
  // 0 for a run that finished well, 1 for a failed or unfinished one.
  int exitCode() const { return finished_ ? exitCode_ : 1; }

  void Render() override;

 private:
  struct Pending {
    std::string what;
    Step step;
    double timeout;
    std::string guardLabel;  // what a failure of the step is logged as, named once
    double started = -1;     // realtime when first looked at
  };
  enum class LevelEnd { None, Completed, Failed };
  static constexpr int kModes = 3;
  static constexpr int kLevelsPerMode = 5;

  void Profile();
  void Showroom();
  void ShowBus(int bus);
  void ModeAndLevel();
  void HandleLevelEnd();
  // Logs the level about to be played and calls the level driver (or ends a menu-only run).
  void HandOverToDriver();
  void PrintCampaignResult();
  engine::Object* Find(const std::string& path) const;
  engine::Button* ButtonAt(const std::string& path) const;

  engine::Engine& engine_;
  std::deque<Pending> steps_;
  // Steps queued while a step runs go right after it, in order, once it is done.
  bool running_ = false;
  std::vector<Pending> inserted_;
  bool finished_ = false;
  int exitCode_ = 0;
  bool campaign_ = false;
  int mode_ = 0, level_ = 0, wantedBus_ = 0, chosenBus_ = 0;
  int tries_ = 0;                       // failed tries of the campaign's current level
  LevelEnd levelEnd_ = LevelEnd::None;  // reported, handled once the queue has run dry
  bool levelEndByNext_ = false;         // the reported end went on with "Next"
};

// Puts an autopilot on the engine when the command line asks for one (--autopilot): a campaign
// with --campaign (its levels played by the LevelDriver), else one run from the menu to the
// gameplay scene (--mode/--level, default 1/1, --bus). Returns it (the engine owns it), or
// nullptr. (A run that starts a level directly has no menu half: see PilotRun.)
Autopilot* InstallAutopilot(engine::Engine& engine, const CommandLine& options);
