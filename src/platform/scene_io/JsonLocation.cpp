/*
 * Throws a reason as a SceneLoadError, worded by the derived class's Describe.
 */
#include "platform/scene_io/JsonLocation.h"

#include "platform/core/SceneFactory.h"

namespace engine::scene_io {

void JsonLocation::Fail(const std::string& reason) const {
  throw SceneLoadError(Describe(reason));
}

}  // namespace engine::scene_io
