#pragma once
// ChaosRun: `busgame --headless --chaos --seed N (--mode M --level L | --campaign) [--seconds S]`.
// With --mode/--level the chosen level starts directly; with --campaign the run starts at the
// menu and plays the fifteen levels in order on one save, the autopilot's menu half taking it
// from the menu to the first level not completed yet whenever the run is out of the gameplay
// scene. The ChaosPlayer plays every level, and after every frame the InvariantChecks look at
// the game (ChaosObserver). The run stops at the first broken invariant with
// "invariant broken: NAME at t=T: details" on stderr (exit 1), when no level ends for
// ChaosEnding::kLongestLevel of game time (exit 1), or ends well (exit 0) as ChaosEnding says
// or at --seconds. A run stopped by a signal (SIGTERM, SIGINT) says so and exits with 128 + the
// signal: its checks did not see it to the end. Every input the run made is written to
// chaos-<seed>.inputs in the data dir, for --replay.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Engine;
}  // namespace engine

class ChaosRun {
 public:
  struct Options {
    std::uint64_t seed = 1;
    bool campaign = false;
    double seconds = -1;  // stop here (-1: at the level's or the campaign's end)
    std::string dataDir;  // where chaos-<seed>.inputs goes
    std::string about;    // the command line, for the inputs file's header
  };

  static std::string InputsPath(const std::string& dataDir, std::uint64_t seed);

  // Plays the loaded level (or, in a campaign, from the loaded menu); `stopSignal` is the signal
  // that asks the run to stop (0: none). Returns the exit code.
  static int Play(engine::Engine& engine, double frameStep, const Options& options,
                  const std::function<int()>& stopSignal);
};
