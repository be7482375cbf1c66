#pragma once
// A loading screen: loads a scene in the background and holds the switch until loadingTime
// seconds of game time have passed, with the bar showing the elapsed share of that time (not
// the load's own progress). The switch then comes as soon as the load has finished.
// The load starts once, at the behaviour's first frame; showing the screen again in the same
// scene starts nothing. Game time stands still at time scale 0, and so does the screen.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
class Slider;
}  // namespace engine

class TimedSceneLoader : public engine::Behaviour {
 public:
  engine::Ref<engine::Slider> progressBar;  // set between 0 and 1
  float loadingTime;                        // minimum seconds of game time on screen

  void Start() override;

 protected:
  TimedSceneLoader(std::string sceneName, float defaultLoadingTime);

  template <class T>
  static void DescribeLoader(engine::TypeInfo<T>& t) {
    t.field("progressBar", &TimedSceneLoader::progressBar);
    t.field("loadingTime", &TimedSceneLoader::loadingTime);
  }

 private:
  engine::Sequence LoadGamePlayScene();

  std::string sceneName_;
};
