#include "route/RouteGuide.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "route/Bus_ContollerScript.h"

namespace {

// How far back and ahead of the last nearest segment the search looks, in segments; beyond it
// only when the bus is further than this from the line (it left the route).
constexpr std::size_t kBehind = 2, kAhead = 8;
constexpr float kLost = 40.0f;

glm::vec2 Ground(glm::vec3 p) {
  return {p.x, p.z};
}

}  // namespace

bool RouteGuide::IsStop(const engine::Object& target) {
  // Views, so that a tag of another length is told apart by its length alone.
  static constexpr std::string_view kStops[] = {"Pickup", "Passenger", "Drop", "Complete___"};
  const std::string& tag = target.tag();
  return std::any_of(std::begin(kStops), std::end(kStops),
                     [&](std::string_view stop) { return tag == stop; });
}

void RouteGuide::Start() {
  points_.clear();
  at_.clear();
  for (const auto& w : waypoints.items()) {
    const glm::vec3 p = w->transform().position();
    at_.push_back(points_.empty() ? 0.0f
                                  : at_.back() + glm::distance(Ground(points_.back()), Ground(p)));
    points_.push_back(p);
  }
  // Each target lies on the line after the one before it.
  targetAt_.clear();
  std::size_t from = 0;
  for (const auto& t : targets.items()) {
    const Nearest n = NearestOn(t->transform().position(), from, points_.size());
    targetAt_.push_back(points_.empty() ? 0.0f : at_[n.segment] + n.along);
    from = n.segment;
  }
  segment_ = next_ = 0;
  progress_ = offRoute_ = 0.0f;
}

void RouteGuide::Update() {
  // The level's bus publishes itself at its start-up; until then there is nothing to follow.
  if (!Bus_ContollerScript::Instance) return;
  Track(Bus_ContollerScript::Instance->Player->transform().position());
}

void RouteGuide::Track(glm::vec3 bus) {
  if (points_.size() < 2) return;
  const std::size_t first = segment_ > kBehind ? segment_ - kBehind : 0;
  Nearest n = NearestOn(bus, first, std::min(points_.size(), segment_ + kAhead + 1));
  if (n.distance > kLost) n = NearestOn(bus, 0, points_.size());
  segment_ = n.segment;
  progress_ = at_[n.segment] + n.along;
  offRoute_ = n.distance;
  while (next_ < targetAt_.size() && Passed(next_)) ++next_;
}

bool RouteGuide::Passed(std::size_t i) const {
  const engine::Object* t = targets[static_cast<long>(i)].get();
  if (!t || !t->activeInHierarchy()) return true;
  return !IsStop(*t) && progress_ > targetAt_[i] + passMargin;
}

// The nearest point to p on the segments that start at points first .. last - 2.
RouteGuide::Nearest RouteGuide::NearestOn(glm::vec3 p, std::size_t first, std::size_t last) const {
  Nearest best;
  best.distance = std::numeric_limits<float>::max();
  const glm::vec2 q = Ground(p);
  for (std::size_t i = first; i + 1 < last; ++i) {
    const glm::vec2 a = Ground(points_[i]), b = Ground(points_[i + 1]);
    const glm::vec2 d = b - a;
    const float length2 = glm::dot(d, d);
    const float t = length2 > 0.0f ? std::clamp(glm::dot(q - a, d) / length2, 0.0f, 1.0f) : 0.0f;
    const float distance = glm::distance(q, a + d * t);
    if (distance < best.distance) best = {i, t * std::sqrt(length2), distance};
  }
  if (best.distance == std::numeric_limits<float>::max()) best.distance = 0.0f;
  return best;
}

engine::Object* RouteGuide::NextTarget() const {
  return next_ < targetAt_.size() ? targets[static_cast<long>(next_)].get() : nullptr;
}

bool RouteGuide::NextIsStop() const {
  const engine::Object* t = NextTarget();
  return t && IsStop(*t);
}

engine::Object* RouteGuide::NextStop() const {
  for (std::size_t i = next_; i < targetAt_.size(); ++i) {
    engine::Object* t = targets[static_cast<long>(i)].get();
    if (t && IsStop(*t) && !Passed(i)) return t;
  }
  return nullptr;
}

glm::vec3 RouteGuide::nearest() const {
  const glm::vec3 a = points_[segment_], b = points_[segment_ + 1];
  const float length = at_[segment_ + 1] - at_[segment_];
  const float f = length > 0.0f ? (progress_ - at_[segment_]) / length : 0.0f;
  return a + (b - a) * f;
}

void RouteGuide::Describe(engine::TypeInfo<RouteGuide>& t) {
  t.field("waypoints", &RouteGuide::waypoints);
  t.field("targets", &RouteGuide::targets);
  t.field("passMargin", &RouteGuide::passMargin);
}

BUSGAME_REGISTER(RouteGuide)
