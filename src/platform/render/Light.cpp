/*
 * Keeps each Light in a shared list from construction to destruction and registers its fields.
 */
#include "platform/render/Light.h"

#include "platform/core/LiveList.h"

namespace engine {

Light::Light() {
  LiveList<Light>::Add(this);
}
Light::~Light() {
  LiveList<Light>::Remove(this);
}

const std::vector<Light*>& Light::All() {
  // Disabled lights are listed too, so a caller must check for them.
  return LiveList<Light>::All();
}

void Light::Describe(TypeInfo<Light>& t) {
  t.field("type", &Light::type);
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("range", &Light::range);
  t.field("spotAngle", &Light::spotAngle);
}

BUSGAME_REGISTER(Light)

}  // namespace engine
