// The driving package as the gameplay scene file sets it up: fields from the file, the controls
// on the level-flow object driving the bus, the rig following it, and a reload that starts over.
#include <gtest/gtest.h>

#include "../physics/TriggerProbe.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/Dashboard.h"
#include "platform/vehicle/MobileControls.h"
#include "platform/vehicle/OnScreenInput.h"
#include "support/Fixtures.h"

namespace vehicle_test {
namespace {

// The road's top is at y = 0 and it runs from z = -200 to 200. The hull reaches 6.6 m ahead of the
// bus's origin and 5.4 m behind it, so it meets the Pickup volume (z -101 to -99) with the bus at
// about -107.6 and clears it at about -93.6.
const char* const kScene = R"({"scene": "Drive", "objects": [
  {"name": "Road", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 400]}}]},
  {"name": "Bus_1", "transform": {"position": [0, 0, -150]},
   "components": [{"type": "Rigidbody", "fields": {"drag": 0.05}},
                  {"type": "CarController", "fields": {"maxSpeed": 60}}],
   "children": [{"name": "Body", "tag": "Player", "components": [{"type": "BoxCollider",
                 "fields": {"size": [2.5, 2.8, 12], "center": [0, 1.9, 0.6]}}]}]},
  {"name": "Pickup", "tag": "Pickup", "transform": {"position": [0, 1.5, -100]},
   "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 3, 2]}}]},
  {"name": "GameManager", "components": [{"type": "OnScreenInput"}, {"type": "Dashboard"}]},
  {"name": "CameraRig", "components": [{"type": "CameraRig",
     "fields": {"target": "/Bus_1", "distance": 19.27, "height": 5.3}}],
   "children": [{"name": "Pivot", "children": [{"name": "Camera"}]}]}
]})";

TEST(DrivingScene, FromTheSceneFileTheControlsDriveTheBusThroughAVolume) {
  testing_support::World world;
  engine::MobileControls::mode = engine::MobileControls::Mode::SteeringWheel;
  for (int load = 0; load < 2; ++load) {  // the second load is a restart of the level
    SCOPED_TRACE(load);
    // Each pass looks up its objects again after the load and adds a new probe, so the reports
    // checked below start empty both times.
    testing_support::LoadSceneText(world, kScene);
    engine::Engine& e = world.engine();
    engine::Object& bus = *e.FindPath("/Bus_1");
    // The probe sits on the root with the Rigidbody, while the collider that touches the volume
    // belongs to the child "Body".
    auto& probe = world.Add<physics_test::TriggerProbe>(bus);
    auto& controls = *e.FindPath("/GameManager")->GetComponent<engine::OnScreenInput>();
    auto& dash = *e.FindPath("/GameManager")->GetComponent<engine::Dashboard>();
    auto& volume = *e.FindPath("/Pickup")->GetComponent<engine::BoxCollider>();
    EXPECT_TRUE(volume.isTrigger);
    EXPECT_EQ(volume.size, glm::vec3(6, 3, 2));

    world.RunFor(1.0);
    controls.GasDown();
    // 90 m from the start, well past the point where the hull's rear leaves the volume, so the
    // exit has been reported too.
    world.RunUntil([&] { return bus.transform().position().z > -60; }, 30);
    EXPECT_EQ(probe.reports, (std::vector<std::string>{"enter:Pickup", "exit:Pickup"}));
    EXPECT_GT(dash.speedKmh, 20);
    const engine::Object& rig = *e.FindPath("/CameraRig");
    // Settled, the rig is 19.27 m behind the bus: about z = -79.3 for a bus at -60, against a
    // limit of -75.
    EXPECT_LT(rig.transform().position().z, bus.transform().position().z - 15);
    EXPECT_TRUE(world.log().Entries().empty());
  }
}

}  // namespace
}  // namespace vehicle_test
