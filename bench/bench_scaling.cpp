// Whether the world's size sets a level's cost: the autopilot plays one level (mode 1 level 1,
// in the town) on the real content and on a world whose town holds two copies of its static
// content (roads, pavements, buildings, lamps, parks, trees, shelters; not its traffic). The
// bigger world is written at start by `tools/make_world.py --copies 2` into a copy of the content
// folder in a temporary folder, and removed at the end. Nothing in the copy moves, so playing
// the level should cost about the same: the goal is play_ratio (doubled / real) <= 1.10.
// One iteration plays the level on both worlds in turn, so that a change of the shared
// machine's speed falls on both alike. Counters: real_play_s, doubled_play_s, play_ratio (the
// frames of the level), real_load_s, doubled_load_s (the scene's parse and build, the first
// load of each world, which grows with the world's file).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/GameApp.h"
#include "app/PilotRun.h"
#include "platform/core/Engine.h"
#include "platform/core/System.h"
#include "platform/scene_io/SceneFileLoader.h"
#include "platform/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kSource = BUSGAME_SOURCE_DIR;
constexpr int kMode = 1, kLevel = 1, kBus = 1;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// A copy of the content folder with the town's static content doubled.
class DoubledWorld {
 public:
  DoubledWorld()
      : dir_(fs::temp_directory_path() / ("busgame-doubled-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::copy(kSource + "/content", dir_, fs::copy_options::recursive);
    const std::string command = "python3 '" + kSource +
                                "/tools/make_world.py' --copies 2 --content '" + dir_.string() +
                                "' > /dev/null";
    if (std::system(command.c_str()) != 0)
      throw std::runtime_error("make_world.py --copies 2 failed");
  }
  ~DoubledWorld() { fs::remove_all(dir_); }
  std::string path() const { return dir_.string(); }

 private:
  fs::path dir_;
};

struct Run {
  double load = 0, play = 0;
};

Run PlayLevel(const std::string& content) {
  auto store = engine::KeyValueStore::InMemory();
  PilotRun::SelectLevel(kMode, kLevel, kBus);
  engine::Engine engine;
  engine.SetInlineAsyncParsing(true);
  engine.SetStore(store.get());
  engine.SetContentDir(content);
  engine.SetSceneFactory(std::make_unique<engine::SceneFileLoader>(content));
  engine::SystemRegistry::InstallAll(engine);
  Run run;
  const auto t0 = Clock::now();
  engine.LoadSceneNow(PilotRun::kGameScene);
  run.load = Seconds(t0);
  const auto t1 = Clock::now();
  if (PilotRun::PlayLevel(engine, GameApp::kHeadlessStep, [] { return false; }) != 0)
    throw std::runtime_error("the level did not complete on " + content);
  run.play = Seconds(t1);
  return run;
}

void BM_LevelOnRealAndDoubledWorld(benchmark::State& state) {
  const DoubledWorld doubled;
  const std::string real = kSource + "/content";
  Run sumReal, sumDoubled;
  bool first = true;
  for (auto _ : state) {
    const Run r = PlayLevel(real);
    const Run d = PlayLevel(doubled.path());
    sumReal.play += r.play;
    sumDoubled.play += d.play;
    if (first) {  // later loads of the same file are rebuilt from the parse kept in memory
      sumReal.load = r.load;
      sumDoubled.load = d.load;
      first = false;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["real_play_s"] = sumReal.play / n;
  state.counters["doubled_play_s"] = sumDoubled.play / n;
  state.counters["play_ratio"] = sumDoubled.play / sumReal.play;
  state.counters["real_load_s"] = sumReal.load;
  state.counters["doubled_load_s"] = sumDoubled.load;
}
BENCHMARK(BM_LevelOnRealAndDoubledWorld)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
