#pragma once
// RouteFollower: how the autopilot steers and how fast it wants to go along a route given as a
// polyline on the ground (x, z). Steering is pure pursuit from the rear axle toward a point a
// speed-dependent distance ahead on the route; the wanted speed is the cruise speed, lowered so
// that the bus can slow down in time for every sharp turn ahead, for every slow point (a stop)
// and for the end of the route.
//
// Progress along the route only moves forward (a bounded search ahead of the last position), so
// a route that passes the same street twice is followed in order; a teleport of the bus onto the
// route a little ahead (a stop's snap) is picked up too.
#include <span>
#include <vector>

#include <glm/glm.hpp>

class RouteFollower {
 public:
  struct Tuning {
    float wheelbase = 6.0f;          // m, rear axle to front axle
    float rearAxle = -2.4f;          // m along the bus's forward axis from its origin
    float maxSteerDegrees = 35.0f;   // front-wheel angle at full steer
    float cruise = 11.0f;            // m/s on straight road
    float lateralAccel = 1.6f;       // m/s^2 allowed in a turn
    float deceleration = 1.4f;       // m/s^2 planned when slowing for what lies ahead
    float lookaheadMin = 5.0f;       // m
    float lookaheadPerSpeed = 0.7f;  // s: the lookahead grows with speed
    float lookaheadMax = 16.0f;      // m
    float searchAhead = 45.0f;       // m of route searched beyond the last progress
  };
  // A place on the route to pass at no more than `speed` (m/s), at arc length s.
  struct SlowPoint {
    float s;
    float speed;
  };
  struct Command {
    float steer = 0;        // -1 full left .. 1 full right
    float wantedSpeed = 0;  // m/s
  };

  explicit RouteFollower(std::vector<glm::vec2> points, Tuning tuning);
  explicit RouteFollower(std::vector<glm::vec2> points) : RouteFollower(std::move(points), {}) {}

  // Arc length of the point of the route nearest to p (the whole route searched).
  float Project(glm::vec2 p) const;
  float length() const { return s_.back(); }
  // Arc length of the rear axle's projection: how far along the route the bus is.
  float progress() const { return progress_; }

  // The bus's origin and forward direction on the ground, its forward speed (m/s), and the slow
  // points that still apply.
  Command Update(glm::vec2 origin, glm::vec2 forward, float speed, std::span<const SlowPoint> slow);

 private:
  glm::vec2 PointAt(float s) const;
  // Nearest point on segment i to p: arc length and distance.
  void Nearest(int i, glm::vec2 p, float& s, float& d) const;

  std::vector<glm::vec2> points_;
  std::vector<float> s_;          // arc length at each point
  std::vector<float> turnSpeed_;  // highest speed through each point
  Tuning tuning_;
  float progress_ = 0;  // arc length of the rear axle's projection
  int segment_ = 0;
};
