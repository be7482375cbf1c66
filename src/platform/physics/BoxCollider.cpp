/*
 * Describes the box collider's trigger flag, size and center to the type registry, with size
 * declared positive.
 */
#include "platform/physics/BoxCollider.h"

namespace engine {

void BoxCollider::Describe(TypeInfo<BoxCollider>& t) {
  t.field("isTrigger", &BoxCollider::isTrigger);
  t.field("size", &BoxCollider::size).Positive();
  t.field("center", &BoxCollider::center);
}

BUSGAME_REGISTER(BoxCollider)

}  // namespace engine
