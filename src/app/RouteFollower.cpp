#include "app/RouteFollower.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

constexpr float kCurvatureSpan = 6.0f;  // m either side of a point over which its turn is measured

float Cross(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

}  // namespace

RouteFollower::RouteFollower(std::vector<glm::vec2> points, Tuning tuning)
    : points_(std::move(points)), tuning_(tuning) {
  if (points_.size() < 2) throw std::invalid_argument("a route needs at least two points");
  s_.push_back(0);
  for (std::size_t i = 1; i < points_.size(); ++i)
    s_.push_back(s_.back() + glm::distance(points_[i - 1], points_[i]));
  // The highest speed through each point: v = sqrt(a / curvature), the curvature taken as the
  // heading change across a short stretch around the point divided by its length.
  turnSpeed_.assign(points_.size(), tuning_.cruise);
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const float before = std::max(0.0f, s_[i] - kCurvatureSpan);
    const float after = std::min(length(), s_[i] + kCurvatureSpan);
    if (after - before < 1.0f) continue;
    const glm::vec2 a = PointAt(before), m = points_[i], b = PointAt(after);
    const glm::vec2 d1 = m - a, d2 = b - m;
    if (glm::length(d1) < 1e-3f || glm::length(d2) < 1e-3f) continue;
    const float turn = std::abs(std::atan2(Cross(d1, d2), glm::dot(d1, d2)));
    const float curvature = turn / (after - before);
    if (curvature > 1e-4f)
      turnSpeed_[i] = std::min(tuning_.cruise, std::sqrt(tuning_.lateralAccel / curvature));
  }
}

glm::vec2 RouteFollower::PointAt(float s) const {
  s = std::clamp(s, 0.0f, length());
  const auto it = std::upper_bound(s_.begin(), s_.end(), s);
  const std::size_t i =
      std::min<std::size_t>(std::max<std::ptrdiff_t>(it - s_.begin(), 1) - 1, points_.size() - 2);
  const float seg = s_[i + 1] - s_[i];
  const float t = seg <= 1e-6f ? 0.0f : (s - s_[i]) / seg;
  return glm::mix(points_[i], points_[i + 1], t);
}

void RouteFollower::Nearest(int i, glm::vec2 p, float& s, float& d) const {
  const glm::vec2 a = points_[i], b = points_[i + 1];
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 <= 1e-9f ? 0.0f : std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  s = s_[i] + t * (s_[i + 1] - s_[i]);
  d = glm::distance(p, a + t * ab);
}

float RouteFollower::Project(glm::vec2 p) const {
  float best = std::numeric_limits<float>::max(), bestS = 0;
  for (int i = 0; i + 1 < static_cast<int>(points_.size()); ++i) {
    float s, d;
    Nearest(i, p, s, d);
    if (d < best) best = d, bestS = s;
  }
  return bestS;
}

RouteFollower::Command RouteFollower::Update(glm::vec2 origin, glm::vec2 forward, float speed,
                                             std::span<const SlowPoint> slow) {
  const glm::vec2 heading =
      glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec2(0, 1);
  const glm::vec2 rear = origin + heading * tuning_.rearAxle;

  // Progress: the nearest point within a window from a little behind the last progress to
  // searchAhead metres beyond it.
  float best = std::numeric_limits<float>::max();
  float bestS = progress_;
  int bestSegment = segment_;
  for (int i = std::max(0, segment_ - 2); i + 1 < static_cast<int>(points_.size()); ++i) {
    if (s_[i] > progress_ + tuning_.searchAhead) break;
    float s, d;
    Nearest(i, rear, s, d);
    if (s + 3.0f < progress_) continue;
    if (d < best) best = d, bestS = s, bestSegment = i;
  }
  progress_ = std::max(progress_, bestS);
  segment_ = bestSegment;

  Command c;

  // Pure pursuit: the arc from the rear axle through the lookahead point.
  const float lookahead = std::clamp(tuning_.lookaheadMin + tuning_.lookaheadPerSpeed * speed,
                                     tuning_.lookaheadMin, tuning_.lookaheadMax);
  glm::vec2 goal = PointAt(progress_ + lookahead);
  if (progress_ + lookahead > length()) {
    // Past the end the line goes on straight, so the bus does not circle the last point.
    const glm::vec2 last = points_.back(), before = points_[points_.size() - 2];
    const glm::vec2 dir =
        glm::length(last - before) > 1e-4f ? glm::normalize(last - before) : heading;
    goal = last + dir * (progress_ + lookahead - length());
  }
  const glm::vec2 toGoal = goal - rear;
  const glm::vec2 right(heading.y, -heading.x);  // +X for a heading of +Z
  const float ahead = glm::dot(toGoal, heading);
  const float side = glm::dot(toGoal, right);
  const float alpha = std::atan2(side, ahead);
  const float distance = std::max(glm::length(toGoal), 1.0f);
  const float steerAngle = std::atan2(2.0f * tuning_.wheelbase * std::sin(alpha), distance);
  c.steer = std::clamp(steerAngle / glm::radians(tuning_.maxSteerDegrees), -1.0f, 1.0f);

  // Wanted speed: slow enough to brake in time for each turn, slow point and the end ahead.
  float wanted = tuning_.cruise;
  const float a2 = 2.0f * tuning_.deceleration;
  auto limit = [&](float at, float v) {
    const float d = std::max(0.0f, at - progress_);
    wanted = std::min(wanted, std::sqrt(v * v + a2 * d));
  };
  const float horizon = tuning_.cruise * tuning_.cruise / a2 + 10.0f;
  for (std::size_t i = static_cast<std::size_t>(segment_); i < points_.size(); ++i) {
    if (s_[i] > progress_ + horizon) break;
    if (s_[i] >= progress_ - 5.0f) limit(s_[i], turnSpeed_[i]);
  }
  for (const SlowPoint& p : slow)
    if (p.s >= progress_ - 2.0f) limit(p.s, p.speed);
  limit(length(), 0.0f);
  c.wantedSpeed = wanted;
  return c;
}
