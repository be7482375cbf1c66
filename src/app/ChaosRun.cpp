#include "app/ChaosRun.h"

#include <cstdio>

#include "app/ChaosObserver.h"
#include "app/ChaosPlayer.h"
#include "app/InvariantChecks.h"
#include "frontend/Menu_Manager.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputRecorder.h"

std::string ChaosRun::InputsPath(const std::string& dataDir, std::uint64_t seed) {
  return dataDir + "/chaos-" + std::to_string(seed) + ".inputs";
}

int ChaosRun::Play(engine::Engine& engine, double frameStep, const Options& options,
                   const std::function<bool()>& stop) {
  engine::InputRecorder recorder(InputsPath(options.dataDir, options.seed), options.about);
  ChaosObserver observer(engine);
  InvariantChecks checks;
  ChaosPlayer player(engine, options.seed);
  const double start = engine::Time::time;
  const int mode = Menu_Manager::mode, level = Menu_Manager::levelNo;
  int leftAtLevel = -1;  // the level start that was left
  double goneAt = -1;    // real time when the left level's scene went
  double outSince = -1;  // real time since no level runs
  while (!stop() && !engine::Application::quitRequested()) {
    engine.Frame(frameStep);
    const ChaosSnapshot s = observer.Take();
    if (auto broken = checks.Check(s)) {
      recorder.Finish();
      std::fprintf(stderr, "%s\n", broken->Message().c_str());
      std::fprintf(stderr,
                   "replay: busgame --headless --seed %llu --mode %d --level %d --replay %s "
                   "(from the save the run started with)\n",
                   static_cast<unsigned long long>(options.seed), mode, level,
                   recorder.path().c_str());
      return 1;
    }
    const double now = engine::Time::time - start;
    if (options.seconds >= 0 && now >= options.seconds - 1e-9) break;
    if (now >= kLongestRun) {
      recorder.Finish();
      std::fprintf(stderr, "chaos seed %llu: the level did not end in %.0f s of game time\n",
                   static_cast<unsigned long long>(options.seed), kLongestRun);
      return 1;
    }
    // Left by a result panel's button: once the next level (or the menu) is there, a little
    // more. Out of the level by any way (the pause panel's Menu): a little more, then done.
    const double real = engine::Time::realtimeSinceStartup;
    if (leftAtLevel < 0 && player.leftLevel()) leftAtLevel = s.levelStart;
    if (leftAtLevel >= 0 && goneAt < 0 && (!s.inLevel || s.levelStart != leftAtLevel))
      goneAt = real;
    if (s.inLevel)
      outSince = -1;
    else if (outSince < 0)
      outSince = real;
    if ((goneAt >= 0 && real - goneAt >= kAfterLeaving) ||
        (outSince >= 0 && real - outSince >= kAfterLeaving))
      break;
    player.Step(s, observer.volumes());
  }
  recorder.Finish();
  std::printf("chaos seed %llu: every invariant held for %.2f s of game time (mode %d level %d)\n",
              static_cast<unsigned long long>(options.seed), engine::Time::time - start, mode,
              level);
  std::fflush(stdout);
  return 0;
}
