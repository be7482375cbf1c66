#pragma once
// The real gameplay scene in a test World, as the menu leaves it for a level: the selection
// state set, "Bus_GameScene" loaded from the content folder. Play() runs the level pilot on it.
#include <string>
#include <vector>

#include "app/LevelPilot.h"
#include "support/World.h"

namespace scenarios {

// The game's content folder in the source tree.
std::string ContentDir();

// Loads the gameplay scene for mode, level and bus (the scene's Awakes run; no frame yet).
void LoadLevel(testing_support::World& world, int mode, int level, int bus = 1);

// Frames with the pilot stepping after each, until the pilot sees the level's result panel or
// maxSeconds of game time have passed. Returns the outcome.
LevelPilot::Outcome Play(testing_support::World& world, LevelPilot& pilot, double maxSeconds);

// The event names of a pilot's timeline, in order.
std::vector<std::string> Names(const std::vector<LevelPilot::Event>& events);

// The timeline as text, one "t: event" per line, for failure messages.
std::string Show(const std::vector<LevelPilot::Event>& events);

// Log lines at warning level or above.
std::vector<std::string> Problems(const engine::LogCapture& log);

}  // namespace scenarios
