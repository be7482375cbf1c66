// The speed display and the third-person camera rig following the bus.
#include <gtest/gtest.h>

#include <cmath>

#include "BusScene.h"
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

}  // namespace
}  // namespace vehicle_test
