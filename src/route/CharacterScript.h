#pragma once
// Gives a pedestrian figure the hit reaction of MovePathScript (the figure must carry one): the
// bus knocks it down and it vanishes 5 s later.
#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

class CharacterScript : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeInfo<CharacterScript>& t);
};
