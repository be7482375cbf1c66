// What the chaos player's observer reads off the real gameplay scene at moments when the player
// cannot move the level on, and what its report of such a moment says.
#include "app/ChaosObserver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "gameplay/GameManagr_ForBus.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"
#include "route/Bus_ContollerScript.h"
#include "scenarios/AtTheWheel.h"

namespace {

using scenarios::AtTheWheel;
using testing::HasSubstr;

engine::Object& Bus() {
  return *Bus_ContollerScript::Instance->Player;
}

// In the second before the pickup's door button shows, nothing moves the level on; the report
// names the route step and the bus's state.
TEST(ChaosObserver, ReportsTheStopThePlayerWaitsAt) {
  AtTheWheel level(2, 1);
  ChaosObserver observer(level.world.engine());
  level.PutInto(level.Volume("Pickup"));
  level.world.Frames(2);
  const ChaosSnapshot s = observer.Take();
  ASSERT_FALSE(s.canMoveOn) << s.stepControls;
  EXPECT_THAT(s.situation, HasSubstr("panels: none"));
  EXPECT_THAT(s.situation, HasSubstr("driving buttons hidden, input off"));
  EXPECT_THAT(s.situation, HasSubstr("next stop Drop, door presses 0"));
  EXPECT_THAT(s.situation, HasSubstr("bus engine off, 0.00 km/h, frozen"));
  EXPECT_THAT(s.situation, HasSubstr("on its wheels"));
}

// A bus on its side does not answer its controls, though they show and its engine runs: it is
// not driving, and the report says how it lies.
TEST(ChaosObserver, ABusOnItsSideIsNotDriving) {
  AtTheWheel level(2, 1);
  ChaosObserver observer(level.world.engine());
  Bus().RequireComponent<engine::Rigidbody>().isKinematic = false;
  level.world.Frames(1);
  ASSERT_TRUE(observer.Take().driving);
  Bus().transform().SetRotation(Bus().transform().rotation() *
                                glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  level.world.Frames(1);
  const ChaosSnapshot s = observer.Take();
  EXPECT_FALSE(s.driving);
  EXPECT_FALSE(s.canMoveOn);
  EXPECT_THAT(s.situation, HasSubstr("driving buttons shown, input on"));
  EXPECT_THAT(s.situation, HasSubstr("on its side"));
}

}  // namespace
