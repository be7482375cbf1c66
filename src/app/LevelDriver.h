#pragma once
// LevelDriver: the autopilot's level driver in a campaign. Each time the menu half hands it the
// gameplay scene, it plays the level there with a LevelPilot and leaves the way a player does:
// "Next" on the complete panel (the mode's next level in the same scene, or the menu after the
// mode's last level), "Menu" on the failed panel (the campaign tries the level again from the
// menu). A level that "Next" starts comes with a new load of the scene, so the driver waits for
// a level flow controller other than the one of the level it left.
class Autopilot;

namespace engine {
class Engine;
}  // namespace engine

class LevelDriver {
 public:
  // Real seconds a level may take, from the hand-over to leaving through its result panel.
  static constexpr double kLevelTimeout = 900.0;

  // Becomes the autopilot's onGameplaySceneLoaded.
  static void Install(Autopilot& autopilot, engine::Engine& engine);
};
