#pragma once
// ChaosObserver: takes the ChaosSnapshot of the running game after each frame, for the
// invariant checks. It finds the level's controls by what they call (SceneSearch), anew for
// every level flow controller (every level start), and reads what the player can see: which
// controls show and take taps, which panels are up, what the save holds, and the "error: " lines
// the log got since the last look.
#include <memory>
#include <string>
#include <vector>

#include "app/ChaosSnapshot.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

class GameManagr_ForBus;
class RouteGuide;

class ChaosObserver {
 public:
  explicit ChaosObserver(engine::Engine& engine);
  ~ChaosObserver();
  ChaosObserver(const ChaosObserver&) = delete;
  ChaosObserver& operator=(const ChaosObserver&) = delete;

  ChaosSnapshot Take();

  // The places of the level's trigger volumes (stops, cut scenes, hurdles) on the ground, where a
  // careless player likes to pause.
  const std::vector<engine::Ref<engine::Object>>& volumes() const { return volumes_; }

 private:
  struct Control {
    std::string name;
    engine::Ref<engine::Button> button;
  };
  void Attach(GameManagr_ForBus& game);
  void Observe(GameManagr_ForBus& game, ChaosSnapshot& s);

  engine::Engine& engine_;
  int sink_ = 0;
  std::vector<std::string> errors_;
  engine::Ref<GameManagr_ForBus> game_;
  int levelStart_ = 0;
  bool levelEnded_ = false;
  std::vector<Control> steps_;  // the next-step controls
  engine::Ref<engine::Button> gas_, brake_, left_, right_;
  std::vector<engine::Ref<engine::Object>> cutScenes_;  // shows while a child is active
  std::vector<engine::Ref<engine::Object>> volumes_;
  std::vector<engine::Ref<RouteGuide>> guides_;  // the levels' guidance, for the route step
  int busKeys_ = 0;
};
