#include "platform/traffic/TrafficRoot.h"

#include <glm/glm.hpp>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {

constexpr float kArriveEpsilon = 1e-4f;  // metres: float steps land a hair short of a waypoint

bool Drivable(const Object* lane) {
  return lane && lane->childCount() >= 2;
}

void Face(Object& car, const glm::vec3& target) {
  const glm::vec3 from = car.transform().position();
  if (glm::length(target - from) > 1e-4f) car.transform().LookAt(target);
}

}  // namespace

void TrafficRoot::Start() {
  drivers_.clear();
  if (lanes.empty()) return;
  const int laneCount = lanes.size();
  for (int i = 0; i < cars.size(); ++i) {
    Object* car = cars.items()[static_cast<std::size_t>(i)].get();
    Object* lane = lanes.items()[static_cast<std::size_t>(i % laneCount)].get();
    if (!car || !Drivable(lane)) continue;
    // Which of the lane's cars this is, and how many the lane has, to spread them out.
    const int onLane = i / laneCount;
    const int perLane = (cars.size() - 1 - i % laneCount) / laneCount + 1;
    const int waypoints = lane->childCount();
    const int start = onLane * waypoints / perLane;
    car->transform().SetPosition(lane->GetChild(start).transform().position());
    const int target = (start + 1) % waypoints;
    Face(*car, lane->GetChild(target).transform().position());
    drivers_.push_back({car, lane, target});
  }
}

void TrafficRoot::FixedUpdate() {
  const float step = speed * static_cast<float>(Time::fixedDeltaTime);
  for (Driver& d : drivers_) {
    Object* car = d.car.get();
    Object* lane = d.lane.get();
    if (!car || !Drivable(lane)) continue;
    d.target %= lane->childCount();
    // Distance left over at a waypoint carries on toward the next one, so speed stays even.
    float remaining = step;
    for (int guard = 0; remaining > 0 && guard < lane->childCount(); ++guard) {
      const glm::vec3 pos = car->transform().position();
      const glm::vec3 goal = lane->GetChild(d.target).transform().position();
      const float distance = glm::length(goal - pos);
      if (distance > remaining + kArriveEpsilon) {
        car->transform().SetPosition(pos + (goal - pos) * (remaining / distance));
        break;
      }
      car->transform().SetPosition(goal);
      remaining -= distance;
      d.target = (d.target + 1) % lane->childCount();
      Face(*car, lane->GetChild(d.target).transform().position());
    }
  }
}

void TrafficRoot::Describe(TypeInfo<TrafficRoot>& t) {
  t.field("lanes", &TrafficRoot::lanes);
  t.field("cars", &TrafficRoot::cars);
  t.field("speed", &TrafficRoot::speed);
}

BUSGAME_REGISTER(TrafficRoot)

}  // namespace engine
