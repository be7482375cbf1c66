// A bus that drove past its pickup (beside the stop on the far lane, or off the road around it)
// and reaches the drop-off stop with nobody aboard, on the real gameplay scene.
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "app/SceneSearch.h"
#include "gameplay/GameManagr_ForBus.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/CarController.h"
#include "route/Bus_ContollerScript.h"
#include "route/RouteGuide.h"
#include "scenarios/AtTheWheel.h"

namespace {

using engine::Object;
using scenarios::AtTheWheel;

Object& Bus() {
  return *Bus_ContollerScript::Instance->Player;
}

// The drop-off stop lets an empty bus drive on (before, it stopped the bus, and its door button
// boarded the passengers left at the pickup: they walked across the map for over a minute while
// nothing could be done, and handed driving back with the stop used up); the guidance leads back
// to the pickup, and once the passengers have boarded there the drop-off stop takes the bus and
// the level completes.
TEST(MissedPickup, TheDropOffStopWaitsForThePassengers) {
  struct Case {
    int mode, level;
  };
  for (const Case c : {Case{2, 1}, Case{3, 1}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
    AtTheWheel level(c.mode, c.level);
    GameManagr_ForBus& game = *GameManagr_ForBus::Instance;
    Object& pickup = level.Volume("Pickup");
    Object& drop = level.Volume("Drop");
    level.PutInto(drop);
    level.world.Frames(2);
    EXPECT_FALSE(game.DoorButton->activeSelf()) << "the door opens on an empty bus";
    EXPECT_TRUE(game.ControlBtns->activeSelf());
    EXPECT_TRUE(Bus().RequireComponent<engine::CarController>().engineRunning);
    EXPECT_TRUE(drop.activeSelf()) << "the stop must stay for the bus's return";
    const auto* guide = scenarios::LevelObject(c.mode, c.level).GetComponent<RouteGuide>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->NextStop(), &pickup);

    // The bus drives on (AtTheWheel held it still).
    Bus().RequireComponent<engine::Rigidbody>().isKinematic = false;
    const glm::vec3 at = Bus().transform().position();
    engine::Button& gas = level.ControlButton("GasDown");
    gas.Press();
    level.world.RunFor(2);
    gas.Release();
    EXPECT_GT(glm::distance(Bus().transform().position(), at), 1.0f) << "the bus cannot drive";

    level.Board();
    level.PutInto(drop);
    level.world.Frames(2);
    ASSERT_TRUE(game.DoorButton->activeSelf()) << "the stop does not take the bus back";
    engine::Button* door = FindButton(*game.DoorButton, "DoorOpen");
    ASSERT_NE(door, nullptr);
    door->Click();
    EXPECT_TRUE(level.world.RunUntil([&] { return game.levelCompletePanel->activeSelf(); }, 30));
  }
}

}  // namespace
