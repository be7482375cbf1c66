/*
 * Forwards a component's questions to the object that holds it, and its type name to the type
 * registry.
 */
#include "platform/core/Component.h"

#include "platform/core/Object.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

Transform& Component::transform() const {
  return object_->transform();
}
Engine& Component::engine() const {
  return object_->engine();
}
std::string Component::typeName() const {
  return TypeRegistry::NameOf(*this);
}

}  // namespace engine
