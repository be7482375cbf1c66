#pragma once
// A platform package hooked into the frame loop (physics, input, audio, renderer, ad SDK).
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/DeclaringClass.h"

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

// The frame steps a system class overrides: the engine calls a system only in those (most
// systems take part in one or two of the four).
enum SystemStepBits : unsigned {
  kBeginFrameStep = 1,
  kEarlyUpdateStep = 2,
  kFixedStepStep = 4,
  kRenderStep = 8,
  kAllSystemSteps = 15,
};

template <class T>
constexpr unsigned SystemStepsOf() {
  if constexpr (!requires {
                  &T::BeginFrame;
                  &T::EarlyUpdate;
                  &T::FixedStep;
                  &T::Render;
                }) {
    return kAllSystemSteps;  // a class that hides a step: call it in every step
  } else {
    unsigned bits = 0;
    if (!std::is_same_v<decltype(detail::DeclaringClass(&T::BeginFrame)), System>)
      bits |= kBeginFrameStep;
    if (!std::is_same_v<decltype(detail::DeclaringClass(&T::EarlyUpdate)), System>)
      bits |= kEarlyUpdateStep;
    if (!std::is_same_v<decltype(detail::DeclaringClass(&T::FixedStep)), System>)
      bits |= kFixedStepStep;
    if (!std::is_same_v<decltype(detail::DeclaringClass(&T::Render)), System>) bits |= kRenderStep;
    return bits;
  }
}

// The order of the platform systems within every frame step (BeginFrame, EarlyUpdate, FixedStep,
// Render, the scene hooks), in one table: each system's place is its line here, and no two share
// one. Application events and input come first, so the frame sees this frame's window events and
// keys; the figures' poses are written before drawing, where the frame's cameras are known; the
// renderer draws before the mixer and physics run their Render hooks; the UI after
// physics; the ad network before the tweens, then consent and analytics, whose events follow the
// ad events of the same frame.
enum class SystemOrder {
  App,
  Input,
  Anim,
  Render,
  Audio,
  Physics,
  Ui,
  AdNetwork,
  Tween,
  Consent,
  Analytics,
};

// Packages that every engine needs, headless or windowed (physics, audio mixing state, input
// state, the ad sandbox), register a factory here next to their system class; InstallAll gives
// a new engine one of each, in the order of SystemOrder.
class SystemRegistry {
 public:
  using Factory = std::function<std::unique_ptr<System>(Engine&)>;
  // steps: the system class's SystemStepsOf.
  static bool Register(SystemOrder order, Factory factory, unsigned steps);
  static void InstallAll(Engine& engine);
};

}  // namespace engine

#define BUSGAME_REGISTER_SYSTEM(T, order)                                                       \
  static const bool busgame_system_##T = ::engine::SystemRegistry::Register(                    \
      ::engine::SystemOrder::order, [](::engine::Engine& e) { return std::make_unique<T>(e); }, \
      ::engine::SystemStepsOf<T>());
