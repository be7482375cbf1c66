#include "route/PassengerWalker.h"

#include "gameplay/GameManagr_ForBus.h"
#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "route/MoveTowards.h"

namespace {

constexpr float kReach = 0.2f;  // a waypoint within this distance counts as reached

}  // namespace

void PassengerWalker::Start() {
  destination = points[0];
  pick();
  counter = 0;
}

void PassengerWalker::pick() {
  gameObject().RequireComponent<engine::Animator>().Play("Walk");
  iswalk = true;
}

void PassengerWalker::Update() {
  // Arrived: the walk is over for good and the final pose is set (it rides with its seat).
  if (arrived_) return;
  engine::Transform& me = transform();
  const glm::vec3 target = destination->transform().position();
  if (iswalk) {
    me.SetPosition(
        MoveTowards(me.position(), target, speed * static_cast<float>(engine::Time::deltaTime)));
    me.LookAt(target);
  }
  const glm::vec3 at = me.position();
  if (glm::distance(at, target) <= kReach && counter <= points.size() - 2) {
    destination = points[counter + 1];
    ++counter;
  }
  const glm::vec3 end = points[points.size() - 1]->transform().position();
  if (glm::distance(at, end) <= kReach) Arrive();
}

void PassengerWalker::Arrive() {
  // Once only: a final pose near the last waypoint would otherwise restart the pose and the
  // arrival's sequence every frame.
  arrived_ = true;
  iswalk = false;
  engine::Transform& me = transform();
  me.SetPosition(Passenger_Point->transform().position());
  me.SetRotation(Passenger_Point->transform().rotation());
  gameObject().RequireComponent<engine::Animator>().Play(ArrivalState());
  // On the level flow controller, which no pause ends: seated and alighting passengers ride in
  // the bus, which the pause deactivates.
  GameManagr_ForBus::Instance->StartRouteSequence(DisableCutScene());
}
