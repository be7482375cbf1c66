/*
 * Places the unit box of a mesh object and registers the collider's fields.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

glm::vec3 MeshCollider::boxCenter() const {
  const auto* renderer = gameObject().GetComponent<MeshRenderer>();
  // A plane's box spans y -1 to 0, so its top face lies on the drawn square.
  return renderer && renderer->mesh == "plane" ? glm::vec3(0, -0.5f, 0) : glm::vec3(0.0f);
}

void MeshCollider::Describe(TypeInfo<MeshCollider>& t) {
  t.field("isTrigger", &MeshCollider::isTrigger);
  t.field("convex", &MeshCollider::convex);
}

BUSGAME_REGISTER(MeshCollider)

}  // namespace engine
