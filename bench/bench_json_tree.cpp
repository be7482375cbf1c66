// The scene loader's JSON tree: the real gameplay scene (content/scenes/Bus_GameScene.json, about
// 1 MB) read into the flat tree the loader uses (JsonDoc, built from nlohmann's SAX events) and
// into a plain nlohmann::json tree, each followed by a walk that visits every value once (what
// the scene parser does with it). The difference per load is what the flat tree earns.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/BoundedRead.h"
#include "platform/scene_io/JsonDoc.h"
#include "platform/scene_io/JsonValue.h"

namespace {

const std::string kScene = std::string(BUSGAME_SOURCE_DIR) + "/content/scenes/Bus_GameScene.json";

const std::string& SceneText() {
  static const std::string text =
      engine::BoundedRead::File(kScene, engine::BoundedRead::kContentLimit).text;
  return text;
}

std::size_t Walk(engine::scene_io::JsonValue v) {
  std::size_t n = 1 + v.key().size();
  for (engine::scene_io::JsonValue child : v) n += Walk(child);
  return n;
}

std::size_t Walk(const nlohmann::json& v) {
  std::size_t n = 1;
  if (v.is_object()) {
    for (const auto& [key, child] : v.items()) n += key.size() + Walk(child);
  } else if (v.is_array()) {
    for (const nlohmann::json& child : v) n += Walk(child);
  }
  return n;
}

void Report(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SceneText().size()));
}

void BM_FlatTree(benchmark::State& state) {
  for (auto _ : state) {
    const auto doc = engine::scene_io::JsonDoc::Parse(SceneText(), kScene);
    benchmark::DoNotOptimize(Walk(doc.root()));
  }
  Report(state);
}
BENCHMARK(BM_FlatTree)->Unit(benchmark::kMillisecond);

void BM_NlohmannTree(benchmark::State& state) {
  for (auto _ : state) {
    const auto doc = nlohmann::json::parse(SceneText());
    benchmark::DoNotOptimize(Walk(doc));
  }
  Report(state);
}
BENCHMARK(BM_NlohmannTree)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
