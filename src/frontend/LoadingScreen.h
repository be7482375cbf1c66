#pragma once
// The menu's loading screen: sits on the loading panel and brings up the gameplay scene after
// at least loadingTime (3 s) of game time.
#include "frontend/TimedSceneLoader.h"

class LoadingScreen : public TimedSceneLoader {
 public:
  LoadingScreen();

  static void Describe(engine::TypeInfo<LoadingScreen>& t);
};
