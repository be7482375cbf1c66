// The driver's-seat view on the real gameplay scene: chosen with the camera key while driving,
// it gives way to the mid-route cut scene's own camera and a stop's camera, and comes back when
// the driving camera does; the key does nothing while another camera has the screen.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "app/LevelPilot.h"
#include "app/SceneSearch.h"
#include "gameplay/Bus_Load.h"
#include "gameplay/GameManagr_ForBus.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/CameraRig.h"
#include "route/Bus_ContollerScript.h"
#include "scenarios/GameScene.h"
#include "support/World.h"

namespace {

using testing_support::World;

struct DriverSeatRun {
  explicit DriverSeatRun(int mode, int level) : pilot(world.engine(), {.logEvents = false}) {
    scenarios::LoadLevel(world, mode, level);
  }
  engine::CameraRig& rig() { return *Bus_Load::Instance->Cam; }
  engine::Camera* driving() { return &Bus_Load::Instance->DrivingCamera(); }
  bool DrivingCameraShows() { return Bus_Load::Instance && engine::Camera::Active() == driving(); }
  // The driving camera shows a bus on its way (faster than 3 m/s).
  bool DrivingAlong() {
    const auto& bus = Bus_ContollerScript::Instance;
    return DrivingCameraShows() && bus && bus->Player &&
           glm::length(bus->Player->GetComponent<engine::Rigidbody>()->velocity()) > 3.0f;
  }
  // Frames with the pilot playing until `done` holds; false after maxSeconds.
  template <class Pred>
  bool PlayUntil(Pred done, double maxSeconds) {
    const double end = engine::Time::time + maxSeconds;
    while (!done()) {
      if (engine::Time::time > end || pilot.outcome() != LevelPilot::Outcome::Playing) return false;
      world.Frames(1);
      pilot.Step();
    }
    return true;
  }
  void TapCameraKey() {
    engine::Input::FeedKey(engine::Key::C, true);
    world.Frames(1);
    pilot.Step();
    engine::Input::FeedKey(engine::Key::C, false);
  }
  // The screen shows the road from the seat of the bus.
  void ExpectFromTheSeat() {
    const engine::Transform& bus = Bus_ContollerScript::Instance->Player->transform();
    const engine::Transform& eye = driving()->transform();
    EXPECT_LT(glm::distance(eye.position(), bus.position() + bus.rotation() * rig().driverEye),
              1e-3f);
    EXPECT_GT(glm::dot(eye.forward(), bus.forward()), 0.999f);
  }

  World world;
  LevelPilot pilot;
};

TEST(DriverSeatCamera, GivesWayToTheCutSceneAndTheStopAndComesBackAfterThem) {
  DriverSeatRun run(2, 3);
  auto moving = [&] { return run.DrivingAlong(); };
  ASSERT_TRUE(run.PlayUntil(moving, 120));
  run.TapCameraKey();
  ASSERT_TRUE(run.rig().driverSeat);
  run.world.Frames(1);
  run.ExpectFromTheSeat();

  // Twice another camera takes over (the mid-route cut scene, the boarding stop); a press of
  // the key meanwhile changes nothing.
  for (int takeover = 0; takeover < 2; ++takeover) {
    SCOPED_TRACE(takeover);
    ASSERT_TRUE(run.PlayUntil([&] { return !run.DrivingCameraShows(); }, 120));
    run.TapCameraKey();
    EXPECT_TRUE(run.rig().driverSeat);
    EXPECT_FALSE(run.DrivingCameraShows());
    ASSERT_TRUE(run.PlayUntil(moving, 120));
    EXPECT_TRUE(run.rig().driverSeat);
    run.ExpectFromTheSeat();
  }

  // And back to the chase view.
  run.TapCameraKey();
  EXPECT_FALSE(run.rig().driverSeat);
}

// Restart from the pause panel makes a new scene and a new rig; it opens in the view the player
// chose last, the driver's seat and then the chase view again.
TEST(DriverSeatCamera, TheChosenViewStaysThroughARestart) {
  DriverSeatRun run(1, 2);
  auto moving = [&] { return run.DrivingAlong(); };
  ASSERT_TRUE(run.PlayUntil(moving, 120));
  for (const bool seat : {true, false}) {
    SCOPED_TRACE(seat);
    run.TapCameraKey();
    ASSERT_EQ(run.rig().driverSeat, seat);
    GameManagr_ForBus::Instance->Pause();
    ASSERT_TRUE(run.world.RunUntil([] { return GameManagr_ForBus::Instance->Paused(); }, 1));
    engine::Button* restart = FindButton(*GameManagr_ForBus::Instance->pausePanel, "Restart");
    ASSERT_NE(restart, nullptr);
    restart->Click();
    const engine::HandleId before = Bus_Load::Instance->Cam.handle();
    ASSERT_TRUE(run.world.RunUntil(
        [&] {
          return Bus_Load::Instance && Bus_Load::Instance->Cam.handle() != before &&
                 run.DrivingCameraShows();
        },
        60));
    EXPECT_EQ(run.rig().driverSeat, seat);
    run.world.Frames(1);
    if (seat) run.ExpectFromTheSeat();
  }
}

}  // namespace
