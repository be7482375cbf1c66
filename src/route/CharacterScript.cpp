#include "route/CharacterScript.h"

#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "route/MovePathScript.h"

void CharacterScript::OnTriggerEnter(engine::Collider& other) {
  StartSequence(MovePathScript::Knockdown(gameObject(), other.gameObject()));
}

void CharacterScript::Describe(engine::TypeInfo<CharacterScript>&) {}

BUSGAME_REGISTER(CharacterScript)
