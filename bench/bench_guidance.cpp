// The player's guidance per frame on the real gameplay scene: mode 1 level 1 driven by the level
// pilot to the point where the driving controls show, then the route guide's tracking and the
// guidance HUD's placing (arrow, marker, minimap, hint) measured on their own, per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/GameApp.h"
#include "app/LevelPilot.h"
#include "app/PilotRun.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/System.h"
#include "platform/scene_io/SceneFileLoader.h"
#include "platform/store/KeyValueStore.h"
#include "route/GuidanceHud.h"
#include "route/RouteGuide.h"

namespace {

const std::string kContent = std::string(BUSGAME_SOURCE_DIR) + "/content";

void BM_GuidancePerFrame(benchmark::State& state) {
  auto store = engine::KeyValueStore::InMemory();
  PilotRun::SelectLevel(1, 1, 1);
  engine::Engine engine;
  engine.SetInlineAsyncParsing(true);
  engine.SetStore(store.get());
  engine.SetContentDir(kContent);
  engine.SetSceneFactory(std::make_unique<engine::SceneFileLoader>(kContent));
  engine::SystemRegistry::InstallAll(engine);
  engine.LoadSceneNow(PilotRun::kGameScene);
  LevelPilot pilot(engine);
  engine::Object* guidance = engine.FindPath("/Canvas/ControlBtns/Guidance");
  engine::Object* level = engine.FindPath("/Levels/Outdoor/Level1");
  if (!guidance || !level) throw std::runtime_error("the gameplay scene has no guidance");
  for (int i = 0; i < 60 * 60 && !guidance->activeInHierarchy(); ++i) {
    engine.Frame(GameApp::kHeadlessStep);
    pilot.Step();
  }
  if (!guidance->activeInHierarchy()) throw std::runtime_error("the level never drove");
  auto& guide = level->RequireComponent<RouteGuide>();
  auto& hud = guidance->RequireComponent<GuidanceHud>();
  for (auto _ : state) {
    guide.Update();
    hud.LateUpdate();
  }
}
BENCHMARK(BM_GuidancePerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
