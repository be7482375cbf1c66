// One fixed step of a gameplay-sized physics world: the bus driving along a 1 km road through
// 100 trigger volumes, past 300 static colliders, while 10 knocked-over street lights fall.
// Each iteration is one engine frame of 0.02 s, so exactly one fixed step.
#include <benchmark/benchmark.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/System.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"

namespace {

using engine::BoxCollider;
using engine::Engine;
using engine::Object;
using engine::Rigidbody;

constexpr float kRoadLength = 1000.0f;
constexpr int kStatics = 300;
constexpr int kTriggers = 100;
constexpr int kLights = 10;
constexpr int kLightCycleSteps = 150;  // a light is knocked over again every 3 s

class EnterCounter : public engine::Behaviour {
 public:
  long enters = 0;
  void OnTriggerEnter(engine::Collider&) override { ++enters; }
};

struct GameplayWorld {
  GameplayWorld() {
    engine::SystemRegistry::InstallAll(e);
    Object& environment = e.CreateObject("Environment");
    Object& road = e.CreateObject("Road", &environment);
    road.transform().localPosition = {0, -0.5f, kRoadLength / 2};
    road.AddComponent<BoxCollider>().size = {20, 1, kRoadLength + 200};
    // Kerbs and buildings on both sides, grouped as a scene groups them.
    Object& buildings = e.CreateObject("Buildings", &environment);
    for (int i = 0; i < kStatics; ++i) {
      Object& b = e.CreateObject("Building", &buildings);
      const float side = i % 2 ? 1.0f : -1.0f;
      b.transform().localPosition = {side * 14, 4, (i / 2) * (kRoadLength / (kStatics / 2))};
      b.AddComponent<BoxCollider>().size = {6, 8, 5};
    }
    Object& level = e.CreateObject("Level");
    for (int i = 0; i < kTriggers; ++i) {
      Object& v = e.CreateObject("CheckPoint", &level);
      v.SetTag("CheckPoint");
      v.transform().localPosition = {0, 1.5f, 20 + i * (kRoadLength - 40) / kTriggers};
      auto& box = v.AddComponent<BoxCollider>();
      box.isTrigger = true;
      box.size = {8, 3, 2};
    }
    for (int i = 0; i < kLights; ++i) {
      Object& l = e.CreateObject("StreetLight", &level);
      l.transform().localScale = {0.3f, 6, 0.3f};
      lights.push_back(&l.AddComponent<Rigidbody>());
      l.AddComponent<engine::MeshCollider>().convex = true;
    }

    bus = &e.CreateObject("Bus");
    busBody = &bus->AddComponent<Rigidbody>();
    car = &bus->AddComponent<engine::CarController>();
    counter = &bus->AddComponent<EnterCounter>();
    Object& hull = e.CreateObject("Body", bus);
    hull.SetTag("Player");
    auto& hullBox = hull.AddComponent<BoxCollider>();
    hullBox.size = {2.5f, 2.8f, 12};
    hullBox.center = {0, 1.9f, 0.6f};
    car->throttle = 1;
    KnockOverLights();
    for (int i = 0; i < 100; ++i) Step();  // settled and under way
  }

  // The lights stand up again at the roadside and topple freely.
  void KnockOverLights() {
    for (int i = 0; i < kLights; ++i) {
      engine::Transform& t = lights[i]->transform();
      t.localPosition = {8, 3.2f, bus->transform().position().z + 30 + i * 8.0f};
      t.localRotation = engine::EulerDegrees({0, 0, 3});
      lights[i]->SetVelocity({0, 0, 0});
    }
  }

  void Step() {
    e.Frame(0.02);
    if (++steps % kLightCycleSteps == 0) KnockOverLights();
    if (bus->transform().position().z > kRoadLength) {  // round again
      bus->transform().SetPosition({0, 0, 0});
      busBody->SetVelocity({0, 0, 0});
    }
  }

  Engine e;
  std::vector<Rigidbody*> lights;
  Object* bus = nullptr;
  Rigidbody* busBody = nullptr;
  engine::CarController* car = nullptr;
  EnterCounter* counter = nullptr;
  long steps = 0;
};

void BM_PhysicsFixedStep(benchmark::State& state) {
  GameplayWorld w;
  const long entersBefore = w.counter->enters;
  for (auto _ : state) w.Step();
  state.counters["enters_per_s"] = static_cast<double>(w.counter->enters - entersBefore) /
                                   (static_cast<double>(state.iterations()) * 0.02);
  state.counters["bus_kmh"] = w.car->speedKmh();
}
BENCHMARK(BM_PhysicsFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
