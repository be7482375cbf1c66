#pragma once
// A level of the real gameplay scene with the bus handed to the player: the level pilot sat
// through the opening cut scene, closed the objective panel and pressed the engine button; then
// it lets go of every control and the bus is held still where it was left, for the test to take
// over.
#include <string>

#include "platform/core/Object.h"
#include "support/World.h"

namespace engine {
class Button;
}  // namespace engine

namespace scenarios {

// The level object of mode and level in the loaded gameplay scene.
engine::Object& LevelObject(int mode, int level);
// The first object at or below root with that tag; nullptr when none.
engine::Object* FirstTagged(engine::Object& root, const std::string& tag);

struct AtTheWheel {
  AtTheWheel(int mode, int level);

  // The level's first route volume with that tag.
  engine::Object& Volume(const std::string& tag);
  // The bus put into the volume, on the floor of its trigger box at the box's middle (a route
  // volume's object stands there; a street light's box lies under the lamp's arm), facing as
  // the volume does: the next fixed step reports the entry.
  void PutInto(engine::Object& volume);
  // The level's passengers board as a player boards them: the bus stops at the pickup, the door
  // button is tapped once it shows, and the passengers hand driving back once they sit (each one
  // 3 s after sitting, the last within 1.5 s of the first).
  void Board();
  // The driving control whose bindings call op.
  engine::Button& ControlButton(const std::string& op);

  testing_support::World world;
  int mode, level;
};

}  // namespace scenarios
