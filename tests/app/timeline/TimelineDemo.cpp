/*
 * Start hands the Play coroutine to the engine, which resumes it after each wait until the lines
 * run out.
 */
#include "app/timeline/TimelineDemo.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

void TimelineDemo::Start() {
  StartSequence(Play());
}

engine::Sequence TimelineDemo::Play() {
  for (const std::string& line : lines) {
    engine::Log::Info(line);
    // The last line is waited on too: three lines at interval 1 leave after about 3 s.
    co_await engine::WaitSeconds{interval};
  }
  if (nextScene.empty()) {
    engine::Application::Quit();
  } else {
    engine::SceneManager::LoadScene(nextScene);
  }
}

void TimelineDemo::Describe(engine::TypeInfo<TimelineDemo>& t) {
  t.field("lines", &TimelineDemo::lines);
  t.field("interval", &TimelineDemo::interval);
  t.field("nextScene", &TimelineDemo::nextScene);
}

BUSGAME_REGISTER(TimelineDemo)
