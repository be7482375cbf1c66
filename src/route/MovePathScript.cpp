#include "route/MovePathScript.h"

#include <algorithm>
#include <cstring>

#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "route/EditorPath.h"
#include "route/MoveTowards.h"

namespace {

// Metres from the node within which a step looks its turn up again (as LookAt, which leaves the
// rotation when the walker stands on the point).
constexpr float kClearOfNode = 1e-3f;

template <class T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void MovePathScript::Update() {
  const auto& nodes = PathFollow->path_objs;
  const glm::vec3 node = nodes[currentWayPointID]->transform().position();
  const float dt = static_cast<float>(engine::Time::deltaTime);
  const float step = speed * dt;
  const float share = std::min(dt * rotationSpeed, 1.0f);
  engine::Transform& me = transform();

  // The pose before the step (its rotation is the one the move leaves).
  const engine::Transform::Pose was = me.world();
  const glm::quat from = me.localRotation;
  const float d = glm::distance(was.position, node);
  // Still on its way to the same node from where the last step left it (nothing else moved it or
  // a parent since, and it stays clear of the node): the way there is the same line, so the full
  // turn is the one looked up when it set out.
  const bool onTheWay = stepStamp_ != 0 && me.changeStamp() == stepStamp_ && Same(facing_, node) &&
                        d - step > kClearOfNode;
  me.SetPosition(MoveTowards(was.position, node, step));
  if (!onTheWay) {
    // The full turn, looked up from the new position...
    me.LookAt(node);
    heading_ = me.rotation();
    facing_ = node;
  }
  // ...then only the share due this frame. The turn is a function of the rotation it starts
  // from while the heading, the share and the parent stay: the last two are kept, which covers a
  // rotation that has settled and one that steps back and forth in its last bits.
  if (!onTheWay || !Same(share_, share)) {
    keptTurns_ = 0;
    share_ = share;
  }
  const Turn* kept = nullptr;
  for (int i = 0; i < keptTurns_; ++i)
    if (Same(turns_[i].from, from)) kept = &turns_[i];
  if (kept) {
    me.localRotation = kept->to;
  } else {
    me.SetRotation(glm::slerp(was.rotation, heading_, share));
    turns_[1] = turns_[0];
    turns_[0] = {from, me.localRotation};
    keptTurns_ = std::min(keptTurns_ + 1, 2);
  }

  if (d <= reachDisance) ++currentWayPointID;
  if (currentWayPointID >= nodes.size()) currentWayPointID = 0;
  stepStamp_ = me.changeStamp();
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
