#pragma once
// A behaviour for the command-line tests, built only into busgame_timeline (the game plus this
// class): writes its lines to the log one by one, `interval` seconds of game time apart, then
// loads `nextScene` (or, when that is empty, ends the program). A scene of a few of these shows
// the real executable's frame loop, clock, scene loads and exit in its printed timeline.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneArray.h"
#include "platform/core/TypeRegistry.h"

class TimelineDemo : public engine::Behaviour {
 public:
  engine::SceneArray<std::string> lines;
  float interval = 1.0f;
  std::string nextScene;

  void Start() override;
  static void Describe(engine::TypeInfo<TimelineDemo>& t);

 private:
  engine::Sequence Play();
};
