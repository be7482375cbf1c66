/*
 * Checks which camera Camera::Active() reports as cameras go on and off, and where a camera's
 * matrices put a point. The fixture spawns cameras into a world of its own; the tests then toggle
 * components or whole objects and ask the static Active() again, so each expectation depends on
 * the toggles before it.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "support/World.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  Camera& Make(const char* name, float depth) {
    Camera& c = world.Spawn<Camera>(name);
    c.depth = depth;
    return c;
  }
  testing_support::World world;
};

TEST_F(CameraTest, HighestDepthAmongEnabledActiveCamerasShows) {
  EXPECT_EQ(Camera::Active(), nullptr);
  // Driving is made first, so it wins by depth 1 over 0 and not by being the latest enabled.
  Camera& driving = Make("Driving", 1);
  Camera& boarding = Make("Boarding", 0);
  EXPECT_EQ(Camera::Active(), &driving);
  driving.SetEnabled(false);  // the boarding camera takes the screen
  EXPECT_EQ(Camera::Active(), &boarding);
  driving.SetEnabled(true);
  EXPECT_EQ(Camera::Active(), &driving);
  driving.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Active(), &boarding);
  boarding.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Active(), nullptr);
}

TEST_F(CameraTest, OnEqualDepthTheLastEnabledShows) {
  Camera& a = Make("A", 0);
  Camera& b = Make("B", 0);
  EXPECT_EQ(Camera::Active(), &b);
  // Off and on again makes A the latest enabled, so it overtakes B.
  a.SetEnabled(false);
  a.SetEnabled(true);
  EXPECT_EQ(Camera::Active(), &a);
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  EXPECT_EQ(Camera::Active(), &a);
}

// The view looks down the object's +Z: a point ahead ends up in front of the camera.
TEST_F(CameraTest, ViewLooksAlongForward) {
  Camera& c = Make("Cam", 0);
  c.transform().SetPosition({0, 2, 0});
  c.transform().SetLocalEulerAngles({0, 90, 0});  // facing +X
  // The point is 10 units ahead at the camera's own height, so it must land on the centre of the
  // screen: x/w and y/w near 0, with a positive w for "in front".
  const glm::vec4 ahead =
      c.ProjectionMatrix(16.0f / 9.0f) * c.ViewMatrix() * glm::vec4(10, 2, 0, 1);
  EXPECT_GT(ahead.w, 0);
  EXPECT_NEAR(ahead.x / ahead.w, 0, 1e-4);
  EXPECT_NEAR(ahead.y / ahead.w, 0, 1e-4);
}

}  // namespace
}  // namespace engine
