/*
 * Sets the timed loader's target scene and its default minimum time.
 */
#include "frontend/SceneLoad.h"

#include "platform/ui/Slider.h"

SceneLoad::SceneLoad() : TimedSceneLoader("Menu_Manager", 2.0f) {}

void SceneLoad::Describe(engine::TypeInfo<SceneLoad>& t) {
  DescribeLoader(t);
}

BUSGAME_REGISTER(SceneLoad)
