/*
 * Sets up an engine for a headless run, writes the level selection, and runs frames with a
 * LevelPilot until a result, a time limit or the caller ends it. SelectLevel has to come before
 * PlayLevel, because the pilot finds its level through the selected mode and number.
 */
#include "app/PilotRun.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/LevelPilot.h"
#include "frontend/Menu_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/System.h"
#include "platform/core/Time.h"
#include "platform/scene_io/SceneFileLoader.h"

void PilotRun::SetUpEngine(engine::Engine& engine, engine::KeyValueStore& store,
                           const std::string& content) {
  engine.SetInlineAsyncParsing(true);
  engine.SetStore(&store);
  engine.SetContentDir(content);
  engine.SetSceneFactory(std::make_unique<engine::SceneFileLoader>(content));
  engine::SystemRegistry::InstallAll(engine);
}

void PilotRun::SelectLevel(int mode, int level, int bus) {
  Menu_Manager::mode = mode;
  Menu_Manager::levelNo = level;
  Menu_Manager::carNumber = bus;
  Menu_Manager::i = 0;
}

// The pilot steps after each frame, so it acts on what that frame produced. A result at 100 s of
// game time does not end the loop until 102.5 s, and the level limit can cut that short. The exit
// code depends on the outcome alone: a run stopped early after completion still returns 0.
int PilotRun::PlayLevel(engine::Engine& engine, double frameStep,
                        const std::function<bool()>& stop) {
  LevelPilot pilot(engine);
  const double start = engine::Time::time;
  double resultAt = -1;
  while (!stop()) {
    engine.Frame(frameStep);
    pilot.Step();
    const double now = engine::Time::time;
    if (pilot.outcome() != LevelPilot::Outcome::Playing && resultAt < 0) resultAt = now;
    if (resultAt >= 0 && now - resultAt >= kAfterResultSeconds) break;
    if (now - start >= kLevelSeconds) break;
  }
  const bool complete = pilot.outcome() == LevelPilot::Outcome::Complete;
  const char* result = complete                                         ? "complete"
                       : pilot.outcome() == LevelPilot::Outcome::Failed ? "failed"
                                                                        : "not finished";
  char line[160];
  std::snprintf(line, sizeof line, "Autopilot: mode %d level %d %s after %.2f s of game time",
                Menu_Manager::mode, Menu_Manager::levelNo, result, engine::Time::time - start);
  engine::Log::Info(line);
  return complete ? 0 : 1;
}
