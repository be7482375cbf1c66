#pragma once
// The level's countdown: a time limit by level number, shown as minutes and seconds, that fails
// the level once when it runs out, unless the bus has already reached the level's final volume or
// the level has ended. It stands still while the pause panel is up (the pause button's or the
// automatic pause on focus loss) and while the window has no focus; it keeps counting through
// cut scenes and result panels, and below zero after it ran out.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
class Text;
}  // namespace engine

class TimerTest : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> levelTime;  // the remaining time; first holds the limit in seconds
  engine::Ref<engine::Text> levelNo;    // the level number label
  std::string str;                      // the limit text read back at start-up
  float timer = 0;                      // remaining seconds of game time
  float timerMinuts = 0;                // whole minutes of timer, for display
  float timerSeconds = 0;               // whole seconds within the minute, with timer's sign
  bool isTimer = false;                 // true while the countdown may still fail the level

  // Published when the scene creates it; nothing reads it.
  static inline engine::Ref<TimerTest> Instance;

  void Awake() override;
  // Sets the limit for levels 1 to 10 (260 + 10 x level seconds); other levels keep the
  // label's scene text as the limit.
  void Start() override;
  void Update() override;

  static void Describe(engine::TypeInfo<TimerTest>& t);

 private:
  void LevelsTimer();
  void loadFail();

  // The remaining time's text and the minutes and seconds it was made from.
  std::string shown_;
  float shownMinutes_ = 0, shownSeconds_ = 0;
  bool shownMade_ = false;
};
