#pragma once
// What boarding and alighting passengers share: walking a short path of waypoints, then taking
// the final pose of `Passenger_Point` and starting what the arrival sets off. The walker's object
// carries an Animator with "Walk" and the arrival state.
//
// Walking -> Arrived happens once: the walker starts walking when the behaviour starts (the
// first frame its object is active and it is enabled) and never walks again.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"

class PassengerWalker : public engine::Behaviour {
 public:
  engine::SceneArray<engine::Ref<engine::Object>> points;  // waypoints; the last ends the walk
  float speed = 0;                                         // world units per second of game time
  engine::Ref<engine::Object> Passenger_Point;  // the final pose: a seat or a standing spot

  // destination := points[0], then walking starts.
  void Start() override;
  // Moves toward the current waypoint and faces it; within 0.2 of it, heads for the next one;
  // within 0.2 of the last waypoint (whichever is current), arrives.
  void Update() override;

 protected:
  template <class T>
  static void DescribeWalker(engine::TypeInfo<T>& t) {
    t.field("points", &PassengerWalker::points);
    t.field("speed", &PassengerWalker::speed);
    t.field("Passenger_Point", &PassengerWalker::Passenger_Point);
  }

  // The animation state of the final pose.
  virtual const char* ArrivalState() const = 0;
  // What the arrival sets off; runs on the level flow controller, so that no pause ends it.
  virtual engine::Sequence DisableCutScene() = 0;

 private:
  void pick();
  void Arrive();

  int counter = 0;      // index in points of the current destination
  bool iswalk = false;  // true while moving
  bool arrived_ = false;
  engine::Ref<engine::Object> destination;  // always points[counter]
};
