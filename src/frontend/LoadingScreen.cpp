/*
 * Sets up the timed loader with the gameplay scene and three seconds.
 */
#include "frontend/LoadingScreen.h"

#include "platform/ui/Slider.h"

LoadingScreen::LoadingScreen() : TimedSceneLoader("Bus_GameScene", 3.0f) {}

void LoadingScreen::Describe(engine::TypeInfo<LoadingScreen>& t) {
  DescribeLoader(t);
}

BUSGAME_REGISTER(LoadingScreen)
