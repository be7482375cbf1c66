// The route guide follows the bus along the route's line through the real frame loop, from the
// frame the bus moves: standing still for a while, set down elsewhere, or nudged by a hair.
#include <gtest/gtest.h>

#include <string>

#include "route/Bus_ContollerScript.h"
#include "route/RouteGuide.h"
#include "support/World.h"

namespace {

using engine::Object;

// A route of points along +X, 10 m apart, and a bus (a plain object) beside its start.
struct Route {
  testing_support::World w;
  Object& bus = w.Create("Bus");
  Bus_ContollerScript& controller = w.Spawn<Bus_ContollerScript>("Controller");
  RouteGuide& guide = w.Spawn<RouteGuide>("Guide");

  explicit Route(int points = 3) {
    controller.Player = bus;
    for (int i = 0; i < points; ++i) {
      Object& p = w.Create("P" + std::to_string(i));
      p.transform().localPosition = {10.0f * static_cast<float>(i), 0, 0};
      guide.waypoints.push_back(&p);
    }
    bus.transform().localPosition = {2, 0, 1};
  }
};

TEST(RouteGuide, FollowsTheBusFromTheFrameItMovesAfterStandingStill) {
  Route r;
  r.w.Frames(30);  // standing
  EXPECT_FLOAT_EQ(r.guide.progress(), 2.0f);
  EXPECT_FLOAT_EQ(r.guide.offRoute(), 1.0f);
  struct Case {
    glm::vec3 at;
    float progress, offRoute;
    std::size_t segment;
  };
  const Case cases[] = {
      {{15, 0, -3}, 15.0f, 3.0f, 1},         // set down on the next segment
      {{15.001f, 0, -3}, 15.001f, 3.0f, 1},  // nudged
      {{15.001f, 0, -2}, 15.001f, 2.0f, 1},  // nudged across
      {{4, 0, 0}, 4.0f, 0.0f, 0},            // back on the first segment
  };
  for (const Case& c : cases) {
    r.bus.transform().localPosition = c.at;
    r.w.Frames(1);
    EXPECT_FLOAT_EQ(r.guide.progress(), c.progress) << c.at.x << ", " << c.at.z;
    EXPECT_FLOAT_EQ(r.guide.offRoute(), c.offRoute) << c.at.x << ", " << c.at.z;
    EXPECT_EQ(r.guide.segment(), c.segment);
    r.w.Frames(20);  // standing there
    EXPECT_FLOAT_EQ(r.guide.progress(), c.progress);
  }
}

// A bus set down ahead of the segments the guide searches near its last one (but near enough to
// them not to count as lost) is found a few segments further each frame while it stands there,
// until the guide has caught up with it.
TEST(RouteGuide, CatchesUpWithABusSetDownAheadWhileItStands) {
  Route r(20);
  r.w.Frames(1);
  r.bus.transform().localPosition = {120, 0, 0};
  r.w.Frames(1);
  EXPECT_FLOAT_EQ(r.guide.progress(), 80.0f);  // the far end of the segments searched
  r.w.Frames(5);
  EXPECT_FLOAT_EQ(r.guide.progress(), 120.0f);
  EXPECT_FLOAT_EQ(r.guide.offRoute(), 0.0f);
}

}  // namespace
