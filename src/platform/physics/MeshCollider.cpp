#include "platform/physics/MeshCollider.h"

namespace engine {

void MeshCollider::Describe(TypeInfo<MeshCollider>& t) {
  t.field("isTrigger", &MeshCollider::isTrigger);
  t.field("convex", &MeshCollider::convex);
}

BUSGAME_REGISTER(MeshCollider)

}  // namespace engine
