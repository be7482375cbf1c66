/*
 * Polls the global scheme on enabling and every frame, so a change needs no notification to reach
 * the group's direct children.
 */
#include "platform/vehicle/ControlSchemeGroup.h"

#include "platform/core/Object.h"

namespace engine {

void ControlSchemeGroup::OnEnable() {
  Show();
}

void ControlSchemeGroup::Update() {
  Show();
}

void ControlSchemeGroup::Show() {
  const bool shown = MobileControls::mode == scheme;
  // Children already in the right state are skipped, so an unchanged scheme causes no SetActive
  // calls.
  for (Object* child : gameObject().children())
    if (child->activeSelf() != shown) child->SetActive(shown);
}

void ControlSchemeGroup::Describe(TypeInfo<ControlSchemeGroup>& t) {
  t.field("scheme", &ControlSchemeGroup::scheme);
}

BUSGAME_REGISTER(ControlSchemeGroup)

}  // namespace engine
