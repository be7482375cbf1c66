// The touch-screen controls: what reaches the bus, in which scheme, and nothing while they are
// switched off.
#include <gtest/gtest.h>

#include <functional>

#include "BusScene.h"
#include "platform/vehicle/MobileControls.h"
#include "platform/vehicle/OnScreenInput.h"

namespace vehicle_test {
namespace {

using engine::MobileControls;
using engine::OnScreenInput;

// The controls sit on their own object (the level flow's), as in the gameplay scene, and find
// the bus themselves.
struct ControlsScene : BusScene {
  ControlsScene() : controls(world.Spawn<OnScreenInput>("GameManager")) {
    MobileControls::mode = MobileControls::Mode::Buttons;
  }
  OnScreenInput& controls;
};

TEST(OnScreenInput, WhileSwitchedOffNoInputReachesTheBus) {
  struct Case {
    const char* name;
    std::function<void(ControlsScene&)> act;
  };
  const Case cases[] = {
      {"disabled, then the pedal pressed",
       [](ControlsScene& s) {
         s.controls.SetEnabled(false);
         s.controls.GasDown();
         s.controls.RightDown();
       }},
      {"pedal held, then disabled",
       [](ControlsScene& s) {
         s.controls.GasDown();
         s.controls.SetSteer(1);
         s.controls.SetEnabled(false);
       }},
      {"pedal held, then its object deactivated",
       [](ControlsScene& s) {
         s.controls.GasDown();
         s.controls.gameObject().SetActive(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlsScene s;
    s.Settle();
    const glm::vec3 at = s.bus.transform().position();
    c.act(s);
    s.world.RunFor(3.0);
    EXPECT_EQ(s.car.throttle, 0.0f);
    EXPECT_EQ(s.car.steer, 0.0f);
    EXPECT_LT(glm::length(s.bus.transform().position() - at), 0.05f);
  }
}

TEST(OnScreenInput, EnabledAgainItTakesFreshPresses) {
  ControlsScene s;
  s.Settle();
  s.controls.GasDown();
  s.controls.SetEnabled(false);
  s.controls.SetEnabled(true);
  s.world.RunFor(1.0);
  EXPECT_FALSE(s.controls.gasHeld());  // the press was lost with the controls
  EXPECT_LT(s.car.speedKmh(), 0.5f);
  s.controls.GasDown();
  s.world.RunFor(2.0);
  EXPECT_GT(s.car.speedKmh(), 5.0f);
}

TEST(OnScreenInput, TheSchemeDecidesWhichControlSteersAndAChangeActsAtOnce) {
  ControlsScene s;
  s.controls.SetSteer(-0.5f);
  s.controls.RightDown();
  EXPECT_EQ(s.car.steer, 1.0f);  // arrows steer in the Buttons scheme
  MobileControls::mode = MobileControls::Mode::SteeringWheel;
  s.world.Frames(1);
  EXPECT_EQ(s.car.steer, -0.5f);  // the wheel steers, mid-drive
  s.controls.LeftDown();
  EXPECT_EQ(s.car.steer, -0.5f);
  MobileControls::mode = MobileControls::Mode::Buttons;
  s.world.Frames(1);
  EXPECT_EQ(s.car.steer, 0.0f);  // left and right both held
}

TEST(OnScreenInput, PedalsDriveBrakeAndBackUpOnceStopped) {
  ControlsScene s;
  s.Settle();
  s.controls.GasDown();
  s.world.RunFor(4.0);
  const float cruising = s.car.speedKmh();
  EXPECT_GT(cruising, 15.0f);
  s.controls.GasUp();
  s.controls.BrakeDown();
  s.world.Frames(1);
  EXPECT_EQ(s.car.throttle, 0.0f);
  EXPECT_EQ(s.car.brake, 1.0f);
  s.world.RunFor(8.0);  // stops within about 2 s, then backs up with the pedal still down
  EXPECT_LT(s.car.forwardSpeedKmh(), -3.0f);
  s.controls.BrakeUp();
  s.world.Frames(1);
  EXPECT_EQ(s.car.throttle, 0.0f);
  EXPECT_EQ(s.car.brake, 0.0f);
}

TEST(OnScreenInput, DrivesTheBusThatIsActive) {
  ControlsScene s;
  engine::Object& spare = s.world.Create("Bus_2");
  spare.transform().localPosition = {20, 0, 0};
  s.world.Add<engine::Rigidbody>(spare);
  auto& spareCar = s.world.Add<engine::CarController>(spare);
  s.bus.SetActive(false);  // level setup activates only the chosen bus
  s.controls.GasDown();
  s.world.Frames(1);
  EXPECT_EQ(spareCar.throttle, 1.0f);
  EXPECT_EQ(s.car.throttle, 0.0f);
}

}  // namespace
}  // namespace vehicle_test
