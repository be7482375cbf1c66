/*
 * Loads the gameplay scene for a chosen level, drives a pilot through it frame by frame, and turns
 * the pilot's timeline and the captured log into values a test can compare or print.
 */
#include "scenarios/GameScene.h"

#include <cstdio>

#include "app/PilotRun.h"
#include "platform/core/Time.h"

namespace scenarios {

std::string ContentDir() {
  return std::string(BUSGAME_SOURCE_DIR) + "/content";
}

void LoadLevel(testing_support::World& world, int mode, int level, int bus) {
  // The selection must be set before the scene loads, because the scene's Awakes run during the
  // load.
  PilotRun::SelectLevel(mode, level, bus);
  world.UseContent(ContentDir());
  world.LoadScene(PilotRun::kGameScene);
}

// The limit counts from the current game time. On a timeout the result is still Playing, and a
// finished pilot gets no further frame.
LevelPilot::Outcome Play(testing_support::World& world, LevelPilot& pilot, double maxSeconds) {
  const double end = engine::Time::time + maxSeconds;
  while (pilot.outcome() == LevelPilot::Outcome::Playing && engine::Time::time < end) {
    world.Frames(1);
    pilot.Step();
  }
  return pilot.outcome();
}

std::vector<std::string> Names(const std::vector<LevelPilot::Event>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.what);
  return out;
}

std::string Show(const std::vector<LevelPilot::Event>& events) {
  std::string out;
  char line[160];
  for (const auto& e : events) {
    std::snprintf(line, sizeof line, "  %7.2f  %s\n", e.time, e.what.c_str());
    out += line;
  }
  return out;
}

std::vector<std::string> Problems(const engine::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.Entries())
    if (line.level != engine::LogLevel::Info) out.push_back(line.text);
  return out;
}

}  // namespace scenarios
