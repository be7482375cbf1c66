#pragma once
// A loading screen that brings up the menu scene after at least loadingTime (2 s) of game time.
// Where it sits and what shows it is scene data.
#include "frontend/TimedSceneLoader.h"

class SceneLoad : public TimedSceneLoader {
 public:
  SceneLoad();

  static void Describe(engine::TypeInfo<SceneLoad>& t);
};
