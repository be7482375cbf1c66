#pragma once
// A platform package hooked into the frame loop (physics, input, audio, renderer, ad SDK).
#include <functional>
#include <memory>

namespace engine {

class Engine;

class System {
 public:
  virtual ~System() = default;
  // Step 1, after the clocks: input state, window events.
  virtual void BeginFrame() {}
  // Between the scheduled calls and the fixed steps: SDK completions and events.
  virtual void EarlyUpdate() {}
  // Inside each fixed step, after every FixedUpdate: physics and trigger reports.
  virtual void FixedStep(double /*dt*/) {}
  // Step 7, after LateUpdate: drawing and sound output.
  virtual void Render() {}
  // Before the objects of the current scene are destroyed by a scene load.
  virtual void SceneUnloading() {}
  // After a new scene's objects exist and woke.
  virtual void SceneLoaded() {}
};

// Packages that every engine needs, headless or windowed (physics, audio mixing state, input
// state, the ad sandbox), register a factory here next to their system class; InstallAll gives
// a new engine one of each, in order of `order` (lower first).
class SystemRegistry {
 public:
  using Factory = std::function<std::unique_ptr<System>(Engine&)>;
  static bool Register(int order, Factory factory);
  static void InstallAll(Engine& engine);
};

}  // namespace engine

#define BUSGAME_REGISTER_SYSTEM(T, order)                                    \
  static const bool busgame_system_##T = ::engine::SystemRegistry::Register( \
      order, [](::engine::Engine& e) { return std::make_unique<T>(e); });
