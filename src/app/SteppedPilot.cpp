/*
 * Steps the pilot each frame after the first and quits a fixed time after the result.
 */
#include "app/SteppedPilot.h"

#include "app/PilotRun.h"
#include "platform/app/Application.h"
#include "platform/core/Time.h"

void SteppedPilot::BeginFrame() {
  if (!started_) {
    started_ = true;
    return;
  }
  pilot_.Step();
  const double now = engine::Time::time;
  if (pilot_.outcome() == LevelPilot::Outcome::Playing) return;
  // Set once, so later frames do not restart the wait.
  if (resultAt_ < 0) resultAt_ = now;
  if (now - resultAt_ >= PilotRun::kAfterResultSeconds) engine::Application::Quit();
}
