#pragma once
// RouteGuide: where the bus stands on its level's route, for the player's guidance (the arrow,
// the minimap, the "back to the route" hint). One sits on each level object; it works while
// that level is active.
//
// The route is the level's line of waypoints (the one the autopilot drives) and its targets in
// route order: the checkpoints, the gate and the stop volumes. Every frame it finds the bus's
// progress along the line (the nearest point, searched near the last one so a route that
// passes one street twice is not confused) and its distance from the line, and the next target:
// the first target not yet passed. A target is passed when its volume is gone (a checkpoint or
// a stop once used), or, for one the bus drives through and that stays (the gate), once the
// bus's progress lies passMargin beyond it. A stop stays the next target until it is used,
// so a bus that overshoots a stop is sent back to it.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/TypeRegistry.h"

class RouteGuide : public engine::Behaviour {
 public:
  engine::SceneArray<engine::Ref<engine::Object>> waypoints;  // the route's line, in order
  engine::SceneArray<engine::Ref<engine::Object>> targets;    // in route order
  float passMargin = 6.0f;  // metres beyond a drive-through target that pass it

  // The next target, or nullptr once every target is passed.
  engine::Object* NextTarget() const;
  bool NextIsStop() const;
  // The next stop volume still to be used, or nullptr.
  engine::Object* NextStop() const;
  // Metres along the route to the bus's nearest point, and from the bus to that point.
  float progress() const { return progress_; }
  float offRoute() const { return offRoute_; }
  const std::vector<glm::vec3>& line() const { return points_; }
  // The route still ahead of the bus is nearest(), then the line's points after segment(): the
  // segment of the bus's nearest point, and that point (for a line of two points or more).
  std::size_t segment() const { return segment_; }
  glm::vec3 nearest() const;

  void Start() override;
  void Update() override;

  static bool IsStop(const engine::Object& target);
  static void Describe(engine::TypeInfo<RouteGuide>& t);

 private:
  struct Nearest {
    std::size_t segment = 0;
    float along = 0.0f;     // metres from the segment's start
    float distance = 0.0f;  // from the point to the line, on the ground
  };
  Nearest NearestOn(glm::vec3 p, std::size_t first, std::size_t last) const;
  void Track(glm::vec3 bus);
  bool Passed(std::size_t target) const;

  std::vector<glm::vec3> points_;
  std::vector<float> at_;        // metres along the route of each point
  std::vector<float> targetAt_;  // metres along the route of each target
  std::size_t segment_ = 0;      // segment of the bus's nearest point
  std::size_t next_ = 0;         // index of the first target not passed
  float progress_ = 0.0f, offRoute_ = 0.0f;
  // The last search: the bus's position and the segment it started from.
  glm::vec3 trackedBus_{0.0f};
  std::size_t trackedSegment_ = 0;
  bool tracked_ = false;
};
