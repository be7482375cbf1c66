/*
 * Writes a build order and its single gameplay scene into the caller's folder, with a level that
 * has no components and so no route.
 */
#include "app/LevelWithoutRoute.h"

namespace app_test {

void WriteLevelWithoutRoute(testing_support::TempContentDir& content) {
  content.Write("scenes/build.json", R"({"scenes": ["Bus_GameScene"]})");
  // Fields refer to objects by path, so renaming Panel, Music, Levels or Level1 means changing the
  // references too. One inactive Panel fills all the panel fields.
  content.Write("scenes/Bus_GameScene.json", R"({"scene": "Bus_GameScene", "objects": [
      {"name": "Game", "components": [{"type": "OnScreenInput"}, {"type": "Dashboard"},
        {"type": "GameManagr_ForBus", "fields": {"ObjectivePanel": "/Panel",
          "SteeringBG": "/Panel", "Morv_Music": "/Music", "ControlBtns": "/Panel",
          "levelCompletePanel": "/Panel", "levelFailPanel": "/Panel"}}]},
      {"name": "Panel", "active": false}, {"name": "Music", "components": [{"type": "MusicPlayer"}]},
      {"name": "Levels", "components": [{"type": "Level_Manager", "fields": {
        "levels": ["/Level1"], "PlayerPos": ["/Level1"], "Environment": "/Levels",
        "TrafficAll_Components": "/Levels"}}]},
      {"name": "Level1", "active": false}]})");
}

}  // namespace app_test
