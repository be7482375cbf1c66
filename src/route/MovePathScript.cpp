#include "route/MovePathScript.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "route/EditorPath.h"
#include "route/MoveTowards.h"

void MovePathScript::Update() {
  const auto& nodes = PathFollow->path_objs;
  const glm::vec3 node = nodes[currentWayPointID]->transform().position();
  const float dt = static_cast<float>(engine::Time::deltaTime);
  engine::Transform& me = transform();

  // The pose before the step (its rotation is the one the move leaves).
  const engine::Transform::Pose was = me.world();
  const float d = glm::distance(was.position, node);
  me.SetPosition(MoveTowards(was.position, node, speed * dt));
  // Turn part of the way toward the node: the full turn, looked up from the new position...
  me.LookAt(node);
  // ...then only the share due this frame.
  me.SetRotation(glm::slerp(was.rotation, me.rotation(), std::min(dt * rotationSpeed, 1.0f)));

  if (d <= reachDisance) ++currentWayPointID;
  if (currentWayPointID >= nodes.size()) currentWayPointID = 0;
}

void MovePathScript::OnTriggerEnter(engine::Collider& other) {
  StartSequence(Knockdown(gameObject(), other.gameObject()));
}

engine::Sequence MovePathScript::Knockdown(engine::Ref<engine::Object> pedestrian,
                                           engine::Ref<engine::Object> other) {
  co_await engine::NextFrame{};
  if (!other->CompareTag("Player")) co_return;
  pedestrian->RequireComponent<engine::Animator>().Play("Death");
  pedestrian->RequireComponent<MovePathScript>().SetEnabled(false);
  co_await engine::WaitSeconds{5};
  pedestrian->SetActive(false);
}

void MovePathScript::Describe(engine::TypeInfo<MovePathScript>& t) {
  t.field("PathFollow", &MovePathScript::PathFollow);
  t.field("currentWayPointID", &MovePathScript::currentWayPointID);
  t.field("speed", &MovePathScript::speed);
  t.field("rotationSpeed", &MovePathScript::rotationSpeed);
}

BUSGAME_REGISTER(MovePathScript)
