#pragma once
// TrafficRoot: the town's traffic. Each car drives round one looped lane: a lane is an object
// whose children, in order, are its waypoints, and after the last one a car heads for the first
// again. Car i takes lane i modulo the number of lanes; the cars of one lane start spread evenly
// over its waypoints, placed there at start-up, facing their next waypoint and already at
// `speed`. Traffic moves only while the root is active (the off-road mode deactivates it).
// Lanes with fewer than two waypoints, and missing cars, are skipped.
//
// How a car drives, each fixed step:
// - It looks along its lane as far as it needs to stop, for the first thing in its way: another
//   car, or the body of a car controller (the bus), moving or standing, in its lane or across
//   it. It stays `gap` metres behind it, braking as hard as it must, and speeds up again (at
//   `acceleration`) to `speed` when the way is clear.
// - Where its lane crosses another lane (found at start-up), a car takes the crossing before it
//   gets there and holds it until it is through. A car that finds the crossing taken waits
//   `stopLine` metres before it; a car takes a crossing only when the way beyond it is clear, so
//   that it never stops across another lane.
// - A car that a body runs into (the bus) is pushed out of that body and stops; it drives on,
//   back toward its next waypoint, when its way is clear.
// Footprints are the box colliders of the cars and bodies seen from above (a car without one
// counts as 1.8 m by 4.2 m). The cars' colliders belong to their prefab (kinematic bodies: moved
// by this behaviour, pushing the bus like any solid, never pushed by physics).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

// Every live one is in LiveList<TrafficRoot>.
class TrafficRoot : public Behaviour {
 public:
  TrafficRoot();
  ~TrafficRoot() override;

  SceneArray<Ref<Object>> lanes;
  SceneArray<Ref<Object>> cars;
  float speed = 8.0f;         // m/s on a clear lane
  float acceleration = 2.5f;  // m/s^2 when the way clears
  float deceleration = 6.0f;  // m/s^2 planned when slowing for what is ahead
  float gap = 2.5f;           // m kept to the car or bus ahead
  float stopLine = 3.0f;      // m before a crossing that a waiting car keeps clear

  // Seen from above: centre, forward and right (unit), half length and half width (m).
  struct Footprint {
    glm::vec2 centre{0.0f}, forward{0, 1}, right{1, 0};
    float halfLength = 2.1f, halfWidth = 0.9f;
  };
  // An object's footprint: its box collider's, else a car's default size.
  static Footprint FootprintOf(const Object& object);
  // How far `b` must move (and which way) to stand clear of `a`; zero when they do not overlap.
  static glm::vec2 PushOut(const Footprint& a, const Footprint& b);

  // The cars driving now, in the order of `cars` (empty before start-up).
  std::vector<Object*> drivingCars() const;
  // Their footprints in that order (FootprintOf each car, worked out again only when its
  // transform changed since); out is cleared first.
  void DrivingPrints(std::vector<Footprint>& out);
  // The car's speed (m/s); 0 for an object that is not one of the cars.
  float SpeedOf(const Object& car) const;

  void Start() override;
  void FixedUpdate() override;

  static void Describe(TypeInfo<TrafficRoot>& t);

 private:
  struct Crossing {
    float s = 0;  // m along the lane
    int id = 0;   // shared by the two lanes' entries
  };
  struct Lane {
    Ref<Object> object;
    std::vector<glm::vec2> points;  // the waypoints on the ground
    std::vector<float> s;           // arc length at each waypoint
    float length = 0;               // the whole loop
    std::vector<Crossing> crossings;
  };
  struct Driver {
    Ref<Object> car;
    int lane = 0;
    int target = 0;  // waypoint the car is heading for
    float speed = 0;
    // The car's footprint where it stood when its transform's change stamp was printStamp (0:
    // none yet): a step begins with the one the last step ended with, unless the car moved since.
    Footprint print;
    std::uint64_t printStamp = 0;
    // The point it was last set down heading for, and its transform's change stamp then (0:
    // never): while nothing else moved it since, it is on its way there, turned that way.
    glm::vec3 facing{0.0f};
    std::uint64_t placedStamp = 0;
  };
  // The driver's car's footprint now.
  static const Footprint& PrintOf(Driver& d);

  void FindCrossings();
  float ArcOf(const Driver& d) const;
  // Metres the car's centre may still go along its path before it comes within `gap` of one of
  // the footprints, looking `range` metres ahead (range when nothing is in the way).
  float ClearAhead(std::size_t self, float range, const std::vector<Footprint>& cars,
                   const std::vector<Footprint>& bodies);
  float LimitAtCrossings(std::size_t self, float clear, float range, float halfLength);
  // Sets the driver's car down at `at` (world), turned toward `target` unless it stands on it
  // or is still on its way there from where it was last set down.
  void Place(Driver& d, const glm::vec3& at, const glm::vec3& target);
  void Move(Driver& d, float distance);

  std::vector<Lane> lanes_;
  std::vector<Driver> drivers_;
  std::vector<int> holders_;            // by crossing id: the driver holding it, or -1
  std::vector<Footprint> carPrints_;    // this step's, by driver
  std::vector<Footprint> bodies_;       // this step's car controllers'
  std::vector<const Footprint*> near_;  // ClearAhead's footprints near enough to matter
};

}  // namespace engine
