/*
 * Runs one chaos session as a loop: advance a frame, take its snapshot, check the invariants, test
 * the ending conditions, then let the player act for the next frame. In a campaign, the autopilot
 * is asked for the next level whenever the run is back at the menu. Failures finish the input
 * recording before they report, and the return value is the process exit code.
 */
#include "app/ChaosRun.h"

#include <cstdio>

#include "app/Autopilot.h"
#include "app/ChaosEnding.h"
#include "app/ChaosObserver.h"
#include "app/ChaosPlayer.h"
#include "app/InvariantChecks.h"
#include "frontend/Menu_Manager.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputRecorder.h"

namespace {

// What the run played, for its last line.
std::string Played(bool campaign, int mode, int level) {
  return campaign ? "the campaign"
                  : "mode " + std::to_string(mode) + " level " + std::to_string(level);
}

}  // namespace

std::string ChaosRun::InputsPath(const std::string& dataDir, std::uint64_t seed) {
  return dataDir + "/chaos-" + std::to_string(seed) + ".inputs";
}

int ChaosRun::Play(engine::Engine& engine, double frameStep, const Options& options,
                   const std::function<int()>& stopSignal) {
  engine::InputRecorder recorder(InputsPath(options.dataDir, options.seed), options.about);
  ChaosObserver observer(engine);
  InvariantChecks checks;
  ChaosPlayer player(engine, options.seed);
  ChaosEnding ending(options.campaign);
  // In a campaign the autopilot's menu half goes from the menu to the next level; the chaos
  // player takes the level from there. (A level's restart passes through no menu.)
  Autopilot* menu = nullptr;
  // The engine owns the autopilot; menu only borrows it and stays null outside a campaign.
  if (options.campaign) {
    menu = static_cast<Autopilot*>(&engine.OwnSystem(std::make_unique<Autopilot>(engine)));
    menu->onGameplaySceneLoaded = [] {};
  }
  // Allows one request per stay outside a level. It is cleared once a snapshot is in a level
  // again.
  bool askedMenu = false;
  const unsigned long long seed = options.seed;
  const double start = engine::Time::time;
  // Read before the first frame, so the replay line names the level the run began with even if the
  // selection changes during play.
  const int mode = Menu_Manager::mode, level = Menu_Manager::levelNo;
  const std::string played = Played(options.campaign, mode, level);
  while (!stopSignal() && !engine::Application::quitRequested()) {
    engine.Frame(frameStep);
    const ChaosSnapshot s = observer.Take();
    // Checked before any ending condition, so the run's last frame is checked as well.
    if (auto broken = checks.Check(s)) {
      recorder.Finish();
      std::fprintf(stderr, "%s\n", broken->Message().c_str());
      const std::string where = options.campaign ? ""
                                                 : " --mode " + std::to_string(mode) + " --level " +
                                                       std::to_string(level);
      std::fprintf(stderr,
                   "replay: busgame --headless --seed %llu%s --replay %s (from the save the run "
                   "started with)\n",
                   seed, where.c_str(), recorder.path().c_str());
      return 1;
    }
    const double now = engine::Time::time - start;
    // A negative limit means none. The tolerance absorbs rounding in the summed frame steps: a
    // total a hair under 10 still ends a 10-second run without an extra frame.
    if (options.seconds >= 0 && now >= options.seconds - 1e-9) break;
    // Comes after the time limit, so a run that reaches --seconds on this frame ends well rather
    // than as overdue.
    if (ending.Overdue(s)) {
      recorder.Finish();
      std::fprintf(stderr,
                   "chaos seed %llu: a level of %s did not end within %.0f s of game time from "
                   "its start\n",
                   seed, played.c_str(), ChaosEnding::kLongestLevel);
      return 1;
    }
    if (ending.Over(s)) break;
    if (s.inLevel) {
      askedMenu = false;
    } else if (menu && !askedMenu && menu->idle() &&
               engine.activeScene().name == Autopilot::kMenuScene) {
      const auto [m, l] = ending.nextLevel();
      menu->PlayLevelFromMenu(m, l);
      askedMenu = true;
    }
    // The player acts last, on the snapshot just checked, so its inputs show in the next frame's
    // snapshot.
    player.Step(s, observer.volumes());
  }
  recorder.Finish();
  // Asked again after the loop, since a signal is one of several ways out of it. SIGTERM, 15,
  // gives exit code 143.
  if (const int signal = stopSignal()) {
    std::fprintf(stderr,
                 "chaos seed %llu: interrupted by signal %d after %.2f s of game time (%s); the "
                 "run was not checked to its end\n",
                 seed, signal, engine::Time::time - start, played.c_str());
    return 128 + signal;
  }
  // A menu autopilot that finished with an error must not pass for a good run, so this comes
  // before the success line.
  if (menu && menu->finished() && menu->exitCode() != 0) {
    std::fprintf(stderr, "chaos seed %llu: the menu did not lead to level %d-%d\n", seed,
                 ending.nextLevel().first, ending.nextLevel().second);
    return 1;
  }
  std::printf("chaos seed %llu: every invariant held for %.2f s of game time (%s)\n", seed,
              engine::Time::time - start, played.c_str());
  std::fflush(stdout);
  return 0;
}
