#pragma once
// World: the engine with headless backends, an in-memory store, a fixed frame step and a log
// capture — the harness every behaviour test runs in. Builders make small scenes in code.
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/store/KeyValueStore.h"

namespace testing_support {

class World {
 public:
  // Every World starts the game's randomness from this seed.
  static constexpr unsigned kSeed = 1;

  explicit World(double frameStep = 1.0 / 60.0);
  ~World();

  engine::Engine& engine() { return *engine_; }
  engine::KeyValueStore& store() { return *store_; }
  engine::LogCapture& log() { return log_; }
  double step() const { return step_; }

  // One frame of the engine's real loop per call, with the fixed step as real delta.
  void Frames(int n = 1);
  // Frames until this much game (scaled) time has passed; at time scale 0 it stops after the
  // frames that real time would take, so a frozen clock cannot hang a test.
  void RunFor(double seconds);
  // Frames until this much real time has passed.
  void RunRealtime(double seconds);
  // Frames until pred() holds or maxSeconds of real time have passed; true when it held.
  template <class Pred>
  bool RunUntil(Pred pred, double maxSeconds = 60) {
    const double end = engine::Time::realtimeSinceStartup + maxSeconds;
    while (!pred()) {
      if (engine::Time::realtimeSinceStartup >= end - 1e-9) return false;
      Frames(1);
    }
    return true;
  }

  // Builders.
  engine::Object& Create(const std::string& name, engine::Object* parent = nullptr);
  template <class T>
  T& Add(engine::Object& object) {
    return object.AddComponent<T>();
  }
  // Creates a root object with one behaviour.
  template <class T>
  T& Spawn(const std::string& name) {
    return Add<T>(Create(name));
  }

  // Scenes from the content folder (or a fixture folder) through the real scene loader.
  void UseContent(const std::string& contentDir);
  void LoadScene(const std::string& name);
  // The live object at a scene path; throws when the scene has none there.
  engine::Object& At(const std::string& path);

 private:
  double step_;
  engine::LogCapture log_;
  std::unique_ptr<engine::KeyValueStore> store_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
