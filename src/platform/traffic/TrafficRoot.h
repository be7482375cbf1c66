#pragma once
// TrafficRoot: the town's traffic. Each car drives round one looped lane at `speed` metres per
// second, in fixed steps: a lane is an object whose children, in order, are its waypoints, and
// after the last one a car heads for the first again. Car i takes lane i modulo the number of
// lanes; the cars of one lane start spread evenly over its waypoints, placed there at start-up
// and facing their next waypoint. Traffic moves only while the root is active (the off-road mode
// deactivates it). Lanes with fewer than two waypoints, and missing cars, are skipped.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

class TrafficRoot : public Behaviour {
 public:
  SceneArray<Ref<Object>> lanes;
  SceneArray<Ref<Object>> cars;
  float speed = 8.0f;

  void Start() override;
  void FixedUpdate() override;

  static void Describe(TypeInfo<TrafficRoot>& t);

 private:
  struct Driver {
    Ref<Object> car;
    Ref<Object> lane;
    int target = 0;  // waypoint the car is heading for
  };
  std::vector<Driver> drivers_;
};

}  // namespace engine
