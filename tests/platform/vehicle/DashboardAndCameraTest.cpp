// The speed display and the third-person camera rig following the bus.
#include <gtest/gtest.h>

#include <cmath>

#include "BusScene.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CameraRig.h"
#include "platform/vehicle/Dashboard.h"

namespace vehicle_test {
namespace {

using engine::CameraRig;
using engine::Dashboard;

TEST(Dashboard, ShowsTheBusSpeedInWholeKilometresPerHour) {
  BusScene s;
  auto& dash = s.world.Spawn<Dashboard>("GameManager");
  auto& label = s.world.Add<engine::Text>(s.world.Create("Speed"));
  dash.speedDisplay = label;
  s.Settle();
  EXPECT_EQ(dash.speedKmh, 0);
  EXPECT_EQ(dash.speedText, "0 km/h");
  s.AccelerateTo(30);
  s.world.Frames(1);
  EXPECT_EQ(dash.speedKmh, static_cast<int>(std::lround(s.car.speedKmh())));
  EXPECT_EQ(dash.speedText, std::to_string(dash.speedKmh) + " km/h");
  EXPECT_EQ(label.text, dash.speedText);
  EXPECT_GE(dash.speedKmh, 30);
}

TEST(Dashboard, MarksReversingWithAnRAndShowsTheSpeedWithoutASign) {
  BusScene s;
  auto& dash = s.world.Spawn<Dashboard>("GameManager");
  s.Settle();
  s.car.throttle = -1;
  s.world.RunUntil([&] { return s.car.forwardSpeedKmh() <= -5.0f; }, 30);
  s.world.Frames(1);
  ASSERT_LE(s.car.forwardSpeedKmh(), -5.0f);
  EXPECT_TRUE(dash.reversing);
  EXPECT_GE(dash.speedKmh, 5);
  EXPECT_EQ(dash.speedText, "R " + std::to_string(dash.speedKmh) + " km/h");
}

TEST(Dashboard, FindFirstSkipsInactiveObjectsButNotDisabledDashboards) {
  BusScene s;
  auto& hidden = s.world.Spawn<Dashboard>("Hidden");
  hidden.gameObject().SetActive(false);
  auto& off = s.world.Spawn<Dashboard>("Canvas");
  off.SetEnabled(false);
  EXPECT_EQ(Dashboard::FindFirst(s.world.engine()), &off);
}

// The rig with its pivot and camera children, following the bus.
struct RigScene : BusScene {
  RigScene() : rig(world.Spawn<CameraRig>("CameraRig")) {
    engine::Object& pivot = world.Create("Pivot", &rig.gameObject());
    world.Create("Camera", &pivot);
    rig.target = bus;
  }
  // Where the rig settles: behind and above the bus, looking at it.
  void ExpectBehind(float tolerance) {
    const glm::vec3 bus_at = bus.transform().position();
    glm::vec3 heading = bus.transform().forward();
    heading.y = 0;
    heading = glm::normalize(heading);
    const glm::vec3 wanted = bus_at - heading * rig.distance + glm::vec3(0, rig.height, 0);
    EXPECT_LT(glm::length(rig.transform().position() - wanted), tolerance);
    const glm::vec3 look =
        glm::normalize(bus_at + glm::vec3(0, rig.lookHeight, 0) - rig.transform().position());
    EXPECT_GT(glm::dot(rig.transform().forward(), look), 0.999f);
  }
  CameraRig& rig;
};

TEST(CameraRig, StartsBehindTheBusAndFollowsItThroughATurn) {
  RigScene s;
  s.world.Frames(1);
  s.ExpectBehind(1e-3f);  // at once on the first frame
  s.Settle();
  s.car.throttle = 1;
  s.car.steer = 1;
  s.world.RunFor(6.0);
  s.car.throttle = 0;
  s.car.steer = 0;
  s.car.brake = 1;
  s.world.RunFor(3.0);  // stopped, turned: the rig catches up
  EXPECT_LT(glm::dot(s.bus.transform().forward(), glm::vec3(0, 0, 1)), 0.7f);
  s.ExpectBehind(0.05f);
  // The driving camera rides on the rig's first child's first child.
  const engine::Object& camera = s.rig.gameObject().GetChild(0).GetChild(0);
  EXPECT_EQ(camera.transform().position(), s.rig.transform().position());
}

TEST(CameraRig, MovesSmoothlyWhenDistanceAndHeightChange) {
  RigScene s;
  s.Settle();
  s.ExpectBehind(0.01f);
  const glm::vec3 before = s.rig.transform().position();
  s.rig.distance = 19.27f;  // what level setup sets for the third bus
  s.rig.height = 5.3f;
  s.world.Frames(1);
  const float firstStep = glm::length(s.rig.transform().position() - before);
  EXPECT_GT(firstStep, 0.0f);
  EXPECT_LT(firstStep, 1.0f);
  s.world.RunFor(2.0);
  s.ExpectBehind(0.01f);
}

TEST(CameraRig, FollowsTheActiveBusWhenNoTargetIsSet) {
  RigScene s;
  s.rig.target = nullptr;
  s.bus.transform().localPosition = {30, 0, 5};
  s.world.Frames(1);
  s.ExpectBehind(1e-3f);
}

// The camera key as a player presses it: down for one frame, then up.
void TapCameraKey(testing_support::World& world) {
  engine::Input::FeedKey(engine::Key::C, true);
  world.Frames(1);
  engine::Input::FeedKey(engine::Key::C, false);
  world.Frames(1);
}

TEST(CameraRig, TheCameraKeySwitchesToTheDriversSeatWhichRidesWithTheBusAndBack) {
  RigScene s;
  engine::Camera& camera = s.world.Add<engine::Camera>(s.rig.gameObject().GetChild(0).GetChild(0));
  s.Settle();
  TapCameraKey(s.world);
  ASSERT_TRUE(s.rig.driverSeat);
  s.car.throttle = 1;
  s.car.steer = 0.5f;
  s.world.RunFor(4.0);
  for (int frame = 0; frame < 3; ++frame) {
    s.world.Frames(1);
    const engine::Transform& bus = s.bus.transform();
    EXPECT_LT(glm::length(s.rig.transform().position() -
                          (bus.position() + bus.rotation() * s.rig.driverEye)),
              1e-4f);
    EXPECT_GT(glm::dot(s.rig.transform().forward(), bus.forward()), 0.9999f);
  }

  // Another camera takes the screen (a cut scene): the key does nothing, the choice stays.
  camera.SetEnabled(false);
  TapCameraKey(s.world);
  EXPECT_TRUE(s.rig.driverSeat);
  camera.SetEnabled(true);
  s.world.Frames(1);
  EXPECT_TRUE(s.rig.driverSeat);

  // Back behind the bus at once, not flying out of the seat.
  engine::Input::FeedKey(engine::Key::C, true);
  s.world.Frames(1);
  EXPECT_FALSE(s.rig.driverSeat);
  s.ExpectBehind(1e-3f);
  engine::Input::FeedKey(engine::Key::C, false);
}

// A player who binds the camera to another key mid-drive switches with that key from then on.
TEST(CameraRig, ARebindingOfTheCameraKeyHoldsAtOnce) {
  RigScene s;
  s.world.Add<engine::Camera>(s.rig.gameObject().GetChild(0).GetChild(0));
  s.Settle();
  TapCameraKey(s.world);
  ASSERT_TRUE(s.rig.driverSeat);
  engine::KeyBindings rebound = engine::KeyBindings::Defaults();
  rebound.Bind("camera", engine::Key::V);
  engine::KeyBindings::SetCurrent(rebound);
  TapCameraKey(s.world);
  EXPECT_TRUE(s.rig.driverSeat) << "the old key";
  engine::Input::FeedKey(engine::Key::V, true);
  s.world.Frames(1);
  EXPECT_FALSE(s.rig.driverSeat);
  engine::Input::FeedKey(engine::Key::V, false);
  engine::KeyBindings::SetCurrent(engine::KeyBindings::Defaults());
}

TEST(CameraRig, TheGamepadsBackButtonIsTheCameraKey) {
  const engine::KeyBindings pad = engine::KeyBindings::Defaults();
  EXPECT_EQ(pad.Resolve(pad.GamepadTarget(engine::GamepadControl::Back)), engine::Key::C);
  EXPECT_EQ(pad.KeyFor("camera"), engine::Key::C);
}

}  // namespace
}  // namespace vehicle_test
