// The headless campaign on the real content: from a fresh save, the autopilot plays all fifteen
// levels through the menu and the levels' own controls, at the headless frame step, as
// `busgame --headless --autopilot --campaign` does (without its log output). One iteration is
// the whole campaign. Counters: game_s (simulated game time), wall_s, game_per_wall (the goal
// is 1500 or more) and peak_rss_MB (getrusage; the goal is 64 or less).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "app/LevelDriver.h"
#include "app/PilotRun.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/store/KeyValueStore.h"

namespace {

const std::string kContent = std::string(BUSGAME_SOURCE_DIR) + "/content";

// One campaign; returns the game seconds it took.
double PlayCampaign() {
  auto store = engine::KeyValueStore::InMemory();  // a fresh save
  PilotRun::SelectLevel(0, 0, 0);
  engine::Engine engine;
  PilotRun::SetUpEngine(engine, *store, kContent);
  engine.LoadSceneNow(Autopilot::kMenuScene);
  auto& pilot = static_cast<Autopilot&>(engine.OwnSystem(std::make_unique<Autopilot>(engine)));
  LevelDriver::Install(pilot, engine);
  pilot.Campaign();
  const double start = engine::Time::time;
  while (!pilot.finished()) engine.Frame(GameApp::kHeadlessStep);
  if (pilot.exitCode() != 0) throw std::runtime_error("the campaign did not complete");
  return engine::Time::time - start;
}

void BM_HeadlessCampaign(benchmark::State& state) {
  double game = 0, wall = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    game += PlayCampaign();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["game_s"] = game;
  state.counters["wall_s"] = wall;
  state.counters["game_per_wall"] = game / wall;
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_HeadlessCampaign)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
