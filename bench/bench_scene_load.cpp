// Scene-file loading: a generated 5,000-object scene (500 roots with 9 children each, every
// object with a transform and a behaviour holding numbers, a string, a vector, an array and two
// references, one of them forward), reported in objects per second. Parse is the part an async
// load does on a worker thread; Build is the main thread's share.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene_io/SceneFileLoader.h"

namespace {

class BenchItem : public engine::Behaviour {
 public:
  float speed = 0;
  int count = 0;
  std::string label;
  glm::vec3 offset{0.0f};
  engine::SceneArray<int> steps;
  engine::Ref<engine::Object> next;
  engine::Ref<BenchItem> peer;
  // The strings are the keys that Item writes into each component's "fields", so a renamed key has
  // to change in both places.
  static void Describe(engine::TypeInfo<BenchItem>& t) {
    t.field("speed", &BenchItem::speed);
    t.field("count", &BenchItem::count);
    t.field("label", &BenchItem::label);
    t.field("offset", &BenchItem::offset);
    t.field("steps", &BenchItem::steps);
    t.field("next", &BenchItem::next);
    t.field("peer", &BenchItem::peer);
  }
};
BUSGAME_REGISTER(BenchItem)

constexpr int kRoots = 500;
constexpr int kChildren = 9;
// 500 * (9 + 1) = 5000, the item count Report credits to each iteration.
constexpr int kObjects = kRoots * (kChildren + 1);

// A negative child makes the root itself. The text stops after the components array with the
// object's brace still open, so that the caller can add "children" or close it.
std::string Item(int root, int child) {
  const std::string name =
      child < 0 ? "Root" + std::to_string(root) : "Child" + std::to_string(child);
  const int nextRoot = (root + 1) % kRoots;  // forward, except the last
  // Numbers each object apart: root 2 gets 20, its children 21 to 29. That holds only while
  // kChildren is at most 9; with 10, the last child would share the next root's number.
  const std::string i = std::to_string(root * 10 + child + 1);
  return R"({"name": ")" + name + R"(", "tag": "Item", "transform": {"position": [)" + i +
         R"(, 0, 2.5], "rotation": [0, 90, 0], "scale": [1, 1, 1]}, "components": [{"type": "BenchItem", "fields": {"speed": 1.5, "count": )" +
         i + R"(, "label": "item )" + i +
         R"(", "offset": [0, 1, 0], "steps": [1, 2, 3], "next": "/Root)" +
         std::to_string(nextRoot) + R"(", "peer": "/Root)" + std::to_string(root) +
         R"(:BenchItem"}}])";
}

// Closes what Item leaves open: a child takes just a brace, a root first gets its children array.
// Commas go before every element but the first, since JSON allows no trailing one.
std::string GenerateScene() {
  std::string s = R"({"scene": "Big", "objects": [)";
  for (int r = 0; r < kRoots; ++r) {
    s += (r ? ",\n" : "") + Item(r, -1) + R"(, "children": [)";
    for (int c = 0; c < kChildren; ++c) s += (c ? ",\n" : "") + Item(r, c) + "}";
    s += "]}";
  }
  return s + "]}";
}

// Owns a temporary content folder holding scenes/Big.json for as long as a benchmark runs;
// declared before the loader, it is removed after the loader is gone.
class ContentDir {
 public:
  ContentDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "busgame-bench-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern holds the real folder name only after this
    // call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    std::filesystem::create_directories(dir_ + "/scenes");
    // The unnamed stream is flushed and closed at the end of this statement, before a loader can
    // open the file.
    std::ofstream(dir_ + "/scenes/Big.json") << GenerateScene();
  }
  ~ContentDir() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& path() const { return dir_; }

 private:
  std::string dir_;
};

void Report(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["objects_per_second"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kObjects, benchmark::Counter::kIsRate);
}

void BuildInto(engine::Engine& e, engine::SceneFileLoader& loader, const engine::ParsedScene& p) {
  e.BeginSceneBuild();
  loader.Build(p, e);
  e.EndSceneBuild();  // the Awakes
}

void BM_SceneParseAndBuild(benchmark::State& state) {
  ContentDir dir;
  engine::SceneFileLoader loader(dir.path());
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<engine::Engine>();
    state.ResumeTiming();
    // The parsed scene is a temporary that lives until BuildInto returns, so freeing it is timed
    // too.
    BuildInto(*e, loader, *loader.Parse("Big"));
    state.PauseTiming();
    // Destroyed here while the clock is stopped; left to the end of the loop body, the teardown
    // would be timed.
    e.reset();
    state.ResumeTiming();
  }
  Report(state);
}
BENCHMARK(BM_SceneParseAndBuild)->Unit(benchmark::kMillisecond);

void BM_SceneParse(benchmark::State& state) {
  ContentDir dir;
  engine::SceneFileLoader loader(dir.path());
  for (auto _ : state) benchmark::DoNotOptimize(loader.Parse("Big"));
  Report(state);
}
BENCHMARK(BM_SceneParse)->Unit(benchmark::kMillisecond);

void BM_SceneBuild(benchmark::State& state) {
  ContentDir dir;
  engine::SceneFileLoader loader(dir.path());
  // Parsed once, outside the loop, and passed by const reference to every build.
  const auto parsed = loader.Parse("Big");
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<engine::Engine>();
    state.ResumeTiming();
    BuildInto(*e, loader, *parsed);
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
  Report(state);
}
BENCHMARK(BM_SceneBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
