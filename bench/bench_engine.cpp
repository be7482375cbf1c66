// The engine's frame costs: Update dispatch over many behaviours, and timed sequences where only
// a few waits are due each frame.
#include <benchmark/benchmark.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace {

// Registered, as every behaviour of the game is: the engine then walks it only in the step
// whose callback it has (an unregistered class is walked in all three).
class Counter : public engine::Behaviour {
 public:
  long updates = 0;
  void Update() override { ++updates; }
  static void Describe(engine::TypeInfo<Counter>&) {}
};
BUSGAME_REGISTER(Counter)

// A frame of an engine whose only work is the Update of N behaviours (reported per behaviour).
void BM_UpdateDispatch(benchmark::State& state) {
  engine::Engine e;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) e.CreateObject("o").AddComponent<Counter>();
  e.Frame(1.0 / 60);  // Starts
  for (auto _ : state) e.Frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

class Waiter : public engine::Behaviour {
 public:
  long resumed = 0;
  // Each wait lasts a whole number of frames, staggered so 1% of the waits end each frame.
  engine::Sequence Loop(int periodFrames, int phase) {
    co_await engine::WaitSeconds{phase / 60.0};
    for (;;) {
      co_await engine::WaitSeconds{periodFrames / 60.0};
      ++resumed;
    }
  }
  static void Describe(engine::TypeInfo<Waiter>&) {}
};
BUSGAME_REGISTER(Waiter)

// A frame with N suspended sequences of which 1% are due (reported per resumed sequence).
void BM_SequencesOnePercentDue(benchmark::State& state) {
  engine::Engine e;
  const int n = static_cast<int>(state.range(0));
  std::vector<Waiter*> waiters;
  auto& w = e.CreateObject("w").AddComponent<Waiter>();
  for (int i = 0; i < n; ++i) w.StartSequence(w.Loop(100, i % 100));
  for (int i = 0; i < 120; ++i) e.Frame(1.0 / 60);  // past the staggered first waits
  const long before = w.resumed;
  for (auto _ : state) e.Frame(1.0 / 60);
  const double resumed = static_cast<double>(w.resumed - before);
  state.counters["resumed_per_frame"] = resumed / static_cast<double>(state.iterations());
  state.counters["ns_per_resume"] =
      benchmark::Counter(resumed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequencesOnePercentDue)->Arg(10000);

// The same number of suspended sequences, none of them due: the frame should not notice them.
void BM_SequencesNoneDue(benchmark::State& state) {
  engine::Engine e;
  auto& w = e.CreateObject("w").AddComponent<Waiter>();
  for (int i = 0; i < state.range(0); ++i) w.StartSequence(w.Loop(1 << 30, 1 << 30));
  for (auto _ : state) e.Frame(1.0 / 60);
}
BENCHMARK(BM_SequencesNoneDue)->Arg(0)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
