// Frame time of the window backend at 1280 x 720, drawn offscreen with Mesa's software
// renderer: a gameplay-sized town (400 boxes on a ground plane, a sun, head lights and street
// lights, rain, the driving UI) and a menu (a sky and a canvas full of panels, buttons and
// texts). Each frame is the engine's frame, the drawing and the GPU finishing it; the median
// over the run is reported as median_ms (the goal: 8 ms for the gameplay frame). With
// BENCH_RENDER_SHOTS=DIR each benchmark first draws 180 frames and writes the last one to
// DIR/<name>_<arg>.png, to compare the pictures of two builds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/PilotRun.h"
#include "platform/backends/sdl_gl/WindowBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/System.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene_io/SceneFileLoader.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace {

using engine::Object;

struct Bench {
  // renderScale: percent, 0 for the automatic choice (the default settings).
  explicit Bench(long renderScale) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine.SetStore(store.get());
    engine::SystemRegistry::InstallAll(engine);
    engine::sdl_gl::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    o.audio = false;
    o.contentDir = BUSGAME_SOURCE_DIR "/content";
    o.renderScale = static_cast<float>(renderScale) / 100.0f;
    window = std::make_unique<engine::sdl_gl::WindowBackend>(o);
  }
  Object& Rect(Object& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) {
    Object& o = engine.CreateObject("Rect", &parent);
    auto& r = o.AddComponent<engine::UiRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.sizeDelta = size;
    r.anchoredPosition = pos;
    return o;
  }
  void Label(Object& parent, const std::string& text, int size) {
    auto& t = Rect(parent, {0.5f, 0.5f}, {400, 80}, {0, 0}).AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = "MiddleCenter";
    t.color = {1, 1, 1, 1};
  }
  void Button(Object& canvas, glm::vec2 anchor, const std::string& text) {
    Object& o = Rect(canvas, anchor, {220, 90}, {0, 0});
    o.AddComponent<engine::Image>().color = {0.15f, 0.45f, 0.9f, 0.9f};
    o.AddComponent<engine::Button>();
    Label(o, text, 30);
  }

  void Run(benchmark::State& state, const std::string& name) {
    engine.Frame(1.0 / 60);
    window->Render();
    if (const char* dir = std::getenv("BENCH_RENDER_SHOTS")) {
      // Three seconds of frames first (the rain falls), the same in every build.
      for (int i = 0; i < 180; ++i) {
        engine.Frame(1.0 / 60);
        window->Render();
      }
      window->ReadPixels().SavePng(std::string(dir) + "/" + name + "_" +
                                   std::to_string(state.range(0)) + ".png");
    }
    std::vector<double> ms;
    std::clock_t engineCpu = 0;
    const std::clock_t cpu0 = std::clock();
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      window->PollEvents();
      const std::clock_t e0 = std::clock();
      engine.Frame(1.0 / 60);
      engineCpu += std::clock() - e0;
      window->Render();
      window->Finish();
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    }
    std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(ms.size() / 2), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    const double n = static_cast<double>(ms.size());
    // The work of every thread (the renderer's too): steadier than wall time on a busy machine.
    state.counters["cpu_ms_all_threads"] = (std::clock() - cpu0) * 1000.0 / CLOCKS_PER_SEC / n;
    // The engine's own frame (game logic, physics) within that.
    state.counters["engine_cpu_ms"] = engineCpu * 1000.0 / CLOCKS_PER_SEC / n;
    state.counters["meshes_drawn"] = window->stats().meshesDrawn;
    state.counters["meshes_occluded"] = window->stats().meshesOccluded;
    state.counters["lights"] = window->stats().lights;
    state.counters["draw_calls"] = window->stats().drawCalls;
    state.counters["render_scale_pct"] = window->renderScale() * 100;
    state.counters["ui_quads"] = static_cast<double>(window->stats().uiQuads);
    state.counters["ui_quads_cached"] = static_cast<double>(window->stats().uiQuadsFromCache);
  }

  std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::InMemory();
  engine::Engine engine;
  std::unique_ptr<engine::sdl_gl::WindowBackend> window;
};

void BM_GameplayFrame(benchmark::State& state) {
  Bench b(state.range(0));
  engine::Engine& e = b.engine;
  auto mat = [](const char* name, glm::vec4 c) { engine::MaterialLibrary::Get(name).color = c; };
  mat("Road", {0.25f, 0.25f, 0.28f, 1});
  mat("Building", {0.75f, 0.7f, 0.6f, 1});
  mat("Bus", {1.0f, 0.8f, 0.1f, 1});
  engine::Material& sky = engine::MaterialLibrary::Get("Night");
  sky.shader = "Skybox";
  sky.color = {0.02f, 0.03f, 0.1f, 1};
  sky.SetFloat("_Stars", 1);
  engine::RenderSettings::skybox = "Night";
  engine::RenderSettings::fog = true;
  engine::RenderSettings::fogDensity = 0.01f;

  Object& ground = e.CreateObject("Ground");
  ground.transform().localScale = {400, 1, 400};
  auto& g = ground.AddComponent<engine::MeshRenderer>();
  g.mesh = "plane";
  g.material = "Road";
  // 400 buildings in blocks along the streets, some out of view.
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) {
      Object& o = e.CreateObject("Building");
      o.transform().localPosition = {(i - 10) * 14.0f + 7, 4, j * 14.0f - 40};
      o.transform().localScale = {8, 8 + static_cast<float>((i * 7 + j * 3) % 10), 8};
      auto& r = o.AddComponent<engine::MeshRenderer>();
      r.mesh = (i + j) % 5 ? "box" : "cylinder";
      r.material = "Building";
    }
  Object& bus = e.CreateObject("Bus");
  bus.transform().localPosition = {0, 1.5f, 8};
  bus.transform().localScale = {2.5f, 3, 11};
  bus.AddComponent<engine::MeshRenderer>().material = "Bus";

  auto& sun = e.CreateObject("Moon").AddComponent<engine::Light>();
  sun.intensity = 0.3f;
  sun.transform().SetLocalEulerAngles({50, 30, 0});
  for (int k = 0; k < 3; ++k) {  // head lights
    auto& l = e.CreateObject("HeadLight").AddComponent<engine::Light>();
    l.type = "Spot";
    l.range = 40;
    l.spotAngle = 50;
    l.transform().localPosition = {-1.0f + k, 1.2f, 14};
  }
  for (int k = 0; k < 6; ++k) {  // street lights
    auto& l = e.CreateObject("StreetLight").AddComponent<engine::Light>();
    l.type = "Point";
    l.range = 15;
    l.color = {1, 0.8f, 0.5f, 1};
    l.transform().localPosition = {(k % 2) ? 6.0f : -6.0f, 6, 20.0f + 25.0f * (k / 2)};
  }
  auto& rain = e.CreateObject("Rain").AddComponent<engine::ParticleEffect>();
  rain.rate = 2000;
  rain.color = {0.7f, 0.75f, 0.9f, 0.5f};

  auto& camera = e.CreateObject("DrivingCamera").AddComponent<engine::Camera>();
  camera.transform().localPosition = {0, 5, -6};
  camera.transform().SetLocalEulerAngles({12, 0, 0});

  Object& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  b.Button(canvas, {0.9f, 0.15f}, "Throttle");
  b.Button(canvas, {0.75f, 0.15f}, "Brake");
  b.Button(canvas, {0.1f, 0.15f}, "Left");
  b.Button(canvas, {0.25f, 0.15f}, "Right");
  b.Button(canvas, {0.95f, 0.9f}, "Pause");
  b.Button(canvas, {0.5f, 0.15f}, "Door");
  Object& speed = b.Rect(canvas, {0.5f, 0.9f}, {300, 90}, {0, 0});
  speed.AddComponent<engine::Image>().color = {0, 0, 0, 0.5f};
  b.Label(speed, "42 km/h", 40);
  b.Run(state, "GameplayFrame");
}
// Each frame benchmark runs with the default settings (/0: the automatic render scale) and at
// full resolution (/100, the look of record).
BENCHMARK(BM_GameplayFrame)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_MenuFrame(benchmark::State& state) {
  Bench b(state.range(0));
  engine::Engine& e = b.engine;
  engine::Material& sky = engine::MaterialLibrary::Get("Day");
  sky.color = {0.3f, 0.5f, 0.9f, 1};
  engine::RenderSettings::skybox = "Day";
  e.CreateObject("MenuCamera").AddComponent<engine::Camera>();
  Object& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  Object& panel = b.Rect(canvas, {0.5f, 0.5f}, {1100, 600}, {0, 0});
  panel.AddComponent<engine::Image>().color = {0.05f, 0.1f, 0.2f, 0.8f};
  b.Label(panel, "Bus Game", 72);
  for (int i = 0; i < 12; ++i)
    b.Button(panel,
             {0.15f + 0.23f * static_cast<float>(i % 4), 0.2f + 0.2f * static_cast<float>(i / 4)},
             "Level " + std::to_string(i + 1));
  Object& coins = b.Rect(canvas, {0.1f, 0.93f}, {260, 60}, {0, 0});
  coins.AddComponent<engine::Image>().color = {0, 0, 0, 0.6f};
  b.Label(coins, "Coins: 12,500", 32);
  b.Run(state, "MenuFrame");
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

// The game's own gameplay scene on the real content: a level of mode 1 (the town at night, its
// street lamps and the bus's head lights) or mode 2 (by day), 18 s in (after the opening cut
// scene: the driving camera behind the objective panel). The 18 s run without drawing.
void TownFrame(benchmark::State& state, int mode, const std::string& name) {
  const std::string content = BUSGAME_SOURCE_DIR "/content";
  Bench b(state.range(0));
  PilotRun::SelectLevel(mode, 1, 1);
  b.engine.SetInlineAsyncParsing(true);
  b.engine.SetContentDir(content);
  b.engine.SetSceneFactory(std::make_unique<engine::SceneFileLoader>(content));
  b.engine.LoadSceneNow(PilotRun::kGameScene);
  for (int i = 0; i < 18 * 60; ++i) b.engine.Frame(1.0 / 60);
  b.Run(state, name);
}
void BM_TownNightFrame(benchmark::State& state) {
  TownFrame(state, 1, "TownNightFrame");
}
void BM_TownDayFrame(benchmark::State& state) {
  TownFrame(state, 2, "TownDayFrame");
}
BENCHMARK(BM_TownNightFrame)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_TownDayFrame)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();
