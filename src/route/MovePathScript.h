#pragma once
// A pedestrian that walks its path as a loop, turning smoothly toward each next node, and falls
// down and vanishes when the bus runs into it. It heads for the next node once it is within
// `reachDisance` of the current one, so it cuts the corners of the path.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"

class EditorPath;

class MovePathScript : public engine::Behaviour {
 public:
  engine::Ref<EditorPath> PathFollow;  // the path to walk
  int currentWayPointID = 0;           // index of the node it heads for
  float speed = 0;                     // world units per second of game time
  float rotationSpeed = 5;             // share of the remaining turn per second

  void Update() override;
  // A contact: one frame later, if the other object is the bus (tagged "Player"), Knockdown.
  void OnTriggerEnter(engine::Collider& other) override;

  // The hit reaction, shared with CharacterScript: one frame later, if `other` is tagged
  // "Player": "Death" plays, the pedestrian's MovePathScript stops, and 5 s later the
  // pedestrian is deactivated (which ends everything on it).
  static engine::Sequence Knockdown(engine::Ref<engine::Object> pedestrian,
                                    engine::Ref<engine::Object> other);

  static void Describe(engine::TypeInfo<MovePathScript>& t);

 private:
  float reachDisance = 1;  // a node this close counts as reached

  // A step's turn: the local rotation it started from and the one it left.
  struct Turn {
    glm::quat from, to;
  };
  // The full turn toward the node at facing_ (world), looked up when the walker set out for it;
  // the transform's change stamp after the last step (0: none yet); the share of the turn a step
  // takes and the last steps' turns with it (newest first).
  glm::vec3 facing_{0.0f};
  glm::quat heading_{1, 0, 0, 0};
  std::uint64_t stepStamp_ = 0;
  float share_ = 0;
  Turn turns_[2];
  int keptTurns_ = 0;
};
