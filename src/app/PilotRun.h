#pragma once
// PilotRun: a headless run with the autopilot on one level. The selection state is set as the
// menu leaves it for that level (whatever the saved locks say), the gameplay scene is loaded,
// and frames run as fast as the machine goes while the level pilot plays, until the level is
// complete (and its coin counter has finished) or failed. The pilot's timeline goes to the log.
#include <functional>
#include <string>

namespace engine {
class Engine;
class KeyValueStore;
}  // namespace engine

class PilotRun {
 public:
  static constexpr const char* kGameScene = "Bus_GameScene";
  // Game time after which an unfinished level counts as failed (every time limit is shorter).
  static constexpr double kLevelSeconds = 480.0;
  // Game time the run goes on after the result panel shows (its counter runs 2 s).
  static constexpr double kAfterResultSeconds = 2.5;

  // Sets up an engine as a headless run does: scenes parsed inside their asynchronous load (so
  // a run repeats), the save, the content folder with its scene loader, and every system. No
  // scene is loaded yet.
  static void SetUpEngine(engine::Engine& engine, engine::KeyValueStore& store,
                          const std::string& content);
  // What the menu writes before it loads the gameplay scene.
  static void SelectLevel(int mode, int level, int bus);

  // Plays the loaded level; `stop` ends the run early (a signal). Returns the exit code: 0 when
  // the level completed, 1 when it failed or did not finish.
  static int PlayLevel(engine::Engine& engine, double frameStep, const std::function<bool()>& stop);
};
