// The autopilot's steering and speed plan on a kinematic bus (a bicycle model with the bus's
// wheelbase, steering and acceleration limits), without physics: it follows routes with right
// and left turns closely, slows before sharp turns and slow points, and stops at the route's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/RouteFollower.h"

namespace {

// Points every 2 m along straight legs between corners, each corner rounded with radius r.
std::vector<glm::vec2> Route(const std::vector<glm::vec2>& corners, float r) {
  std::vector<glm::vec2> out{corners.front()};
  for (std::size_t i = 1; i < corners.size(); ++i) {
    const glm::vec2 a = out.back(), b = corners[i];
    const bool corner = i + 1 < corners.size();
    const glm::vec2 dir = glm::normalize(b - a);
    const glm::vec2 end = corner ? b - dir * r : b;
    const int n = std::max(1, static_cast<int>(glm::distance(a, end) / 2));
    for (int k = 1; k <= n; ++k) out.push_back(a + (end - a) * (static_cast<float>(k) / n));
    if (!corner) continue;
    const glm::vec2 next = glm::normalize(corners[i + 1] - b);
    for (int k = 1; k <= 8; ++k) {  // a quadratic curve through the corner
      const float t = k / 8.0f;
      out.push_back((1 - t) * (1 - t) * end + 2 * (1 - t) * t * b + t * t * (b + next * r));
    }
  }
  return out;
}

struct Drive {
  float worstOffset = 0;  // m from the route, over the whole drive
  float slowestInTurn = 1e9f;
  float fastest = 0;
  float endGap = 0;  // m from the route's last point where the bus stopped
  float seconds = 0;
};

float DistanceToRoute(const std::vector<glm::vec2>& route, glm::vec2 p) {
  float best = 1e9f;
  for (std::size_t i = 0; i + 1 < route.size(); ++i) {
    const glm::vec2 a = route[i], ab = route[i + 1] - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    best = std::min(best, glm::distance(p, a + t * ab));
  }
  return best;
}

// A kinematic bus at the route's start, heading along it: throttle and brake as the
// autopilot uses them (full or nothing), steering through the front wheels.
Drive Simulate(const std::vector<glm::vec2>& route, std::vector<RouteFollower::SlowPoint> slow,
               glm::vec2 turnAt) {
  RouteFollower follower(route);
  const RouteFollower::Tuning tuning;
  float heading = std::atan2(route[1].x - route[0].x, route[1].y - route[0].y);
  // The rear axle on the route's first point.
  glm::vec2 origin =
      route.front() - glm::vec2(std::sin(heading), std::cos(heading)) * tuning.rearAxle;
  float speed = 0;
  Drive d;
  const float dt = 1.0f / 60;
  for (int frame = 0; frame < 60 * 400; ++frame) {
    const glm::vec2 forward(std::sin(heading), std::cos(heading));
    const auto c = follower.Update(origin, forward, speed, slow);
    if (speed < c.wantedSpeed - 0.3f)
      speed += 1.6f * dt;  // full throttle
    else if (speed > c.wantedSpeed + 1.5f)
      speed -= 5.0f * dt;  // full brake
    else
      speed -= 0.35f * speed * dt;  // coasting drag
    speed = std::max(speed, 0.0f);
    const float wheels = c.steer * glm::radians(tuning.maxSteerDegrees);
    // Bicycle model about the rear axle; positive steer turns right (toward +X from +Z).
    const glm::vec2 rear = origin + forward * tuning.rearAxle;
    heading += speed * std::tan(wheels) / tuning.wheelbase * dt;
    const glm::vec2 f2(std::sin(heading), std::cos(heading));
    origin = rear + f2 * speed * dt - f2 * tuning.rearAxle;
    if (follower.progress() < follower.length() - 1)
      d.worstOffset =
          std::max(d.worstOffset, DistanceToRoute(route, origin + f2 * tuning.rearAxle));
    d.fastest = std::max(d.fastest, speed);
    if (glm::distance(origin, turnAt) < 8) d.slowestInTurn = std::min(d.slowestInTurn, speed);
    d.seconds += dt;
    if (frame > 60 && speed < 0.05f && c.wantedSpeed < 0.5f) break;
  }
  d.endGap = glm::distance(origin, route.back());
  return d;
}

TEST(RouteFollower, FollowsRightAndLeftTurnsCloselyAndStopsAtTheEnd) {
  struct Case {
    std::string name;
    std::vector<glm::vec2> corners;
  };
  const std::vector<Case> cases = {
      {"right turn", {{0, 0}, {0, 150}, {150, 150}}},
      {"left turn", {{0, 0}, {0, 150}, {-150, 150}}},
      {"right then left", {{0, 0}, {0, 120}, {80, 120}, {80, 240}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto route = Route(c.corners, 12);
    const Drive d = Simulate(route, {}, c.corners[1]);
    EXPECT_LT(d.worstOffset, 1.2f);    // a 2.5 m bus in a 5.5 m lane has 1.5 m either side
    EXPECT_GT(d.fastest, 9.0f);        // near cruise on the straights
    EXPECT_LT(d.slowestInTurn, 6.0f);  // slowed for the 90-degree corner
    EXPECT_LT(d.endGap, 12.0f);        // stopped at the end, not beyond it
    EXPECT_LT(d.seconds, 120.0f);
  }
}

// The wanted speed with the rear axle at arc length `rear` on a straight route along +Z, the
// follower having been fed every 2 m from the start.
float WantedAt(RouteFollower& follower, float& fedTo, float rear,
               const std::vector<RouteFollower::SlowPoint>& slow) {
  constexpr float kRearAxle = 2.4f;
  float wanted = 0;
  for (; fedTo <= rear; fedTo += 2)
    wanted = follower.Update({0, fedTo + kRearAxle}, {0, 1}, 8, slow).wantedSpeed;
  return wanted;
}

TEST(RouteFollower, ArrivesAtASlowPointNoFasterThanItsSpeed) {
  RouteFollower follower(Route({{0, 0}, {0, 400}}, 0));
  const std::vector<RouteFollower::SlowPoint> slow = {{200.0f, 3.0f}};
  float fed = 0;
  EXPECT_FLOAT_EQ(WantedAt(follower, fed, 80, slow), 11.0f);  // cruising, far before it
  // 20 m before: no faster than the speed from which 1.4 m/s^2 brings the bus to 3 m/s there.
  const float near = WantedAt(follower, fed, 180, slow);
  EXPECT_LE(near, std::sqrt(3.0f * 3.0f + 2 * 1.4f * 20) + 0.05f);
  EXPECT_GT(near, 3.0f);
  EXPECT_NEAR(WantedAt(follower, fed, 200, slow), 3.0f, 0.2f);
  EXPECT_FLOAT_EQ(WantedAt(follower, fed, 230, slow), 11.0f);  // past it
}

TEST(RouteFollower, ProgressOnlyMovesForwardAlongARouteThatPassesTheSameStreetTwice) {
  // Out along x = 0, round, and back along x = 3 right beside the way out.
  RouteFollower follower(Route({{0, 0}, {0, 100}, {3, 100}, {3, 0}}, 1));
  float fed = 0;
  WantedAt(follower, fed, 50, {});
  EXPECT_NEAR(follower.progress(), 50.0f, 1.0f);
  // Drifting over toward the way back does not jump there.
  follower.Update({2.2f, 54.4f}, {0, 1}, 8, {});
  EXPECT_NEAR(follower.progress(), 52.0f, 1.5f);
}

}  // namespace
