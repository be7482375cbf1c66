#pragma once
// ChaosRun: `busgame --headless --chaos --seed N --mode M --level L [--seconds S]`. The chosen
// level starts directly, the ChaosPlayer plays it, and after every frame the InvariantChecks look
// at the game (ChaosObserver). The run stops at the first broken invariant with
// "invariant broken: NAME at t=T: details" on stderr (exit 1), or ends well (exit 0) once the
// level has ended and the player has left it by Next, Restart or Menu (kAfterLeaving seconds
// after the level's scene went), when no level has run for kAfterLeaving seconds (the pause
// panel's Menu), or at --seconds. Every input the player made is written to
// chaos-<seed>.inputs in the data dir, for --replay.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Engine;
}  // namespace engine

class ChaosRun {
 public:
  // Real time after leaving the level during which the checks go on (late passengers, a second
  // tap on Next).
  static constexpr double kAfterLeaving = 3.0;
  // Game time a run may take when nothing else ends it.
  static constexpr double kLongestRun = 900.0;

  struct Options {
    std::uint64_t seed = 1;
    double seconds = -1;  // stop here (-1: at the level's end)
    std::string dataDir;  // where chaos-<seed>.inputs goes
    std::string about;    // the command line, for the inputs file's header
  };

  static std::string InputsPath(const std::string& dataDir, std::uint64_t seed);

  // Plays the loaded level; `stop` ends the run early (a signal). Returns the exit code.
  static int Play(engine::Engine& engine, double frameStep, const Options& options,
                  const std::function<bool()>& stop);
};
