#pragma once
// The engine: objects, the frame loop, scheduled calls, timed sequences and scene changes.
//
// Engine::Frame(realDelta) runs, in this order:
//   1. clocks advance (Time); systems' BeginFrame
//   2. Start of behaviours that are due (creation order)
//   3. scheduled calls that are due (Invoke); systems' EarlyUpdate (SDK events)
//   4. fixed steps while the scaled accumulator holds 0.02 s: FixedUpdate, then systems'
//      FixedStep (physics step and trigger reports)
//   5. Update of every enabled behaviour on an active object
//   6. timed sequences whose wait is over resume, in the order they started waiting
//   7. LateUpdate (camera follow), then systems' Render
//   8. end of frame: deferred destroys, then a pending scene load
// Within a step, the systems run in the order of the SystemOrder table (System.h).
// Callbacks may activate objects or start sequences at any point; changes to a list being
// walked take effect from the next walk. Every callback, sequence step, scheduled call and
// binding is an error boundary: an exception becomes one "error: " log line and ends only that
// callback or sequence.
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/RandomSource.h"
#include "platform/core/SceneFactory.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Sequencer.h"
#include "platform/core/System.h"

namespace engine {

class Behaviour;
class KeyValueStore;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the game runs in (the most recent one alive).
  static Engine& Current();
  static Engine* CurrentOrNull();

  void Frame(double realDelta);

  // Objects. New objects are roots of the current scene unless a parent is given.
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // Deferred to the end of the frame.
  void Destroy(Object& object);
  void Destroy(Component& component);
  // A copy of the object and its subtree with every registered field; references into the
  // subtree point at the copies. The copy is a root of the current scene.
  Object& Instantiate(const Object& original, const glm::vec3& position, const glm::quat& rotation);
  void DontDestroyOnLoad(Object& object);
  const std::vector<Object*>& roots() const { return roots_; }
  Object* FindPath(const std::string& path) const;  // "/Root/Child"

  // Scenes.
  void SetSceneFactory(std::unique_ptr<SceneFactory> factory);
  SceneFactory* sceneFactory() const { return factory_.get(); }
  // Loads a scene at once (start-up, tests). Throws SceneLoadError; the current scene stays.
  void LoadSceneNow(const std::string& name);
  void RequestLoad(const std::string& name);
  void RequestLoad(int buildIndex);
  std::shared_ptr<AsyncLoad> RequestLoadAsync(const std::string& name);
  const Scene& activeScene() const { return scene_; }
  // Tests: parse asynchronous loads inside the call instead of on a worker thread, so the
  // frame of the switch does not depend on thread timing.
  void SetInlineAsyncParsing(bool inlineParsing) { inlineAsync_ = inlineParsing; }
  // Tests that parse on the worker thread: blocks until the pending load's file is parsed, so
  // the frame of the switch does not depend on how long the machine takes to parse it.
  void WaitForParsing();
  // Scene objects being created by the loader wake together when it is done.
  void BeginSceneBuild() { ++building_; }
  void EndSceneBuild();

  // The persistent key-value store of saved progress (owned by the application or the test).
  void SetStore(KeyValueStore* store) { store_ = store; }
  KeyValueStore& store() const;
  // The engine's randomness: one seed and its named streams (RandomSource).
  RandomSource& random() { return random_; }
  // The folder of the game's content (scenes, prefabs, sounds).
  void SetContentDir(std::string dir) { contentDir_ = std::move(dir); }
  const std::string& contentDir() const { return contentDir_; }

  // Adds a system that the engine owns and deletes after every object is gone. It is called in
  // the frame steps its class overrides (SystemStepsOf); a system passed as a plain System in
  // every step.
  template <class T>
  T& OwnSystem(std::unique_ptr<T> system) {
    return static_cast<T&>(
        OwnSystem(std::unique_ptr<System>(std::move(system)), SystemStepsOf<T>()));
  }
  System& OwnSystem(std::unique_ptr<System> system, unsigned steps = kAllSystemSteps);
  // Remembered per type until a system is added (components look systems up every frame).
  template <class T>
  T* GetSystem() const {
    const std::type_info* type = &typeid(T);
    for (const auto& [known, found] : systemLookups_)
      if (known == type) return static_cast<T*>(found);
    T* found = nullptr;
    for (System* s : systems_)
      if ((found = dynamic_cast<T*>(s))) break;
    systemLookups_.emplace_back(type, found);
    return found;
  }

  // Watched transforms (Transform::Watch) whose world pose changed since the last call, in the
  // order they first changed; each one's pose is brought up to date and it can be listed again.
  // Handles of objects: an object destroyed meanwhile reads as empty. The list stays as it is
  // until the next call (the two lists keep their room: the physics takes them every step).
  const std::vector<HandleId>& TakeMoved();
  void NoteMoved(Object& object) { moved_.push_back(object.handle()); }

  Sequencer& sequencer() { return sequencer_; }
  int behaviourCount() const;

  // Behaviour plumbing (called by Object, Behaviour).
  void ActivationChanged(Object& object);
  void Reparent(Object& object, Object* parent);
  void EnabledChanged(Behaviour& behaviour);
  void ComponentAdded(Component& component);
  void Schedule(Behaviour& owner, std::function<void()> fn, double delay);
  void CancelScheduled(Behaviour& owner);

  // Runs fn as a callback boundary: an exception becomes one "error: " line naming who.
  static bool Guard(const std::string& who, const std::function<void()>& fn);
  // The same for a callback of a component, named as Describe does: the name is made only for
  // the error line (callbacks run by the hundred thousand, errors seldom).
  template <class F>
  static bool Guard(const Component& c, const char* callback, F&& fn) {
    return Guard(c.handle(), callback, std::forward<F>(fn));
  }
  // The same for the component with this handle (read before the call, which may destroy it).
  template <class F>
  static bool Guard(HandleId who, const char* callback, F&& fn) {
    try {
      fn();
      return true;
    } catch (const std::exception& e) {
      ReportFailure(who, callback, e.what());
    } catch (...) {
      ReportFailure(who, callback, "unknown exception");
    }
    return false;
  }
  static std::string Describe(const Component& c, const char* callback);

 private:
  struct Scheduled {
    double due;
    std::uint64_t order;
    HandleId owner;
    std::function<void()> fn;
    bool operator>(const Scheduled& o) const {
      return due != o.due ? due > o.due : order > o.order;
    }
  };
  struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncLoad> async;
    std::shared_ptr<const ParsedScene> parsed;
    std::string error;
    std::unique_ptr<std::jthread> worker;
  };

  void Refresh(Object& object);
  void RefreshBehaviour(Behaviour& b);
  void RunStarts();
  void RunScheduled();
  void FixedSteps();
  template <class F>
  void Walk(const char* callback, int k, F&& call);
  // The error line of a guarded callback; the component may be gone by then.
  static void ReportFailure(HandleId component, const char* callback, const char* what);
  void WalkStateChanged() {
    ++walkChanges_;
    activeStale_[0] = activeStale_[1] = activeStale_[2] = true;
  }
  void EndOfFrame();
  void DestroyNow(Object& object);
  void DestroySubtree(Object& object);  // DestroyNow but for taking it out of its siblings
  void DestroyRoots(bool keepPersistent);
  void DestroyComponentNow(Component& component);
  void Teardown(Behaviour& b);
  void SwitchScene(const ParsedScene& parsed);
  // Takes a destroyed behaviour out of the lists (its entries become null until compaction).
  void Unlist(Behaviour& b);
  void CompactBehaviours();
  std::string SceneName(int buildIndex) const;
  int BuildIndexOf(const std::string& name) const;

  std::vector<std::unique_ptr<Object>> objects_;  // every object, owned here
  std::vector<Object*> roots_;                    // roots in order (scene and persistent)
  std::vector<Behaviour*> behaviours_;            // creation order; null once destroyed
  // The behaviours whose class has FixedUpdate, Update, LateUpdate (CallbackBits order), in
  // creation order; null once destroyed. Frame steps walk only these.
  std::vector<Behaviour*> walks_[3];
  // The entries of walks_ that are started and enabled on an active object, with their places
  // there (see Walk).
  struct Active {
    Behaviour* behaviour;
    std::size_t at;
    HandleId who;
  };
  std::vector<Active> active_[3];
  bool activeStale_[3] = {true, true, true};
  std::uint64_t walkChanges_ = 0;  // counts changes of a behaviour's walk state
  bool behavioursDirty_ = false;
  std::vector<Behaviour*> startQueue_;
  std::priority_queue<Scheduled, std::vector<Scheduled>, std::greater<Scheduled>> scheduled_;
  std::uint64_t scheduleOrder_ = 1;
  std::vector<HandleId> destroyObjects_, destroyComponents_;
  // DestroySubtree's lists, kept for their room (a scene's teardown walks thousands of roots).
  std::vector<Object*> subtreeScratch_, stackScratch_;
  std::vector<Behaviour*> behaviourScratch_;
  std::vector<HandleId> moved_;
  std::vector<HandleId> taken_;  // TakeMoved's last answer
  Sequencer sequencer_;
  std::vector<System*> systems_;
  // The systems that override BeginFrame, EarlyUpdate, FixedStep, Render (SystemStepBits order).
  std::vector<System*> stepSystems_[4];
  mutable std::vector<std::pair<const std::type_info*, void*>> systemLookups_;  // GetSystem's
  std::vector<std::unique_ptr<System>> ownedSystems_;  // destroyed after the objects
  std::unique_ptr<SceneFactory> factory_;
  std::unique_ptr<PendingLoad> pending_;
  Scene scene_;
  double fixedAccumulator_ = 0;
  int building_ = 0;
  std::vector<Object*> builtRoots_;
  bool inlineAsync_ = false;
  KeyValueStore* store_ = nullptr;
  RandomSource random_;
  std::string contentDir_ = "content";
  Engine* previous_ = nullptr;
};

// Shorthands for game code.
inline void Destroy(Object& o) {
  o.engine().Destroy(o);
}
inline void Destroy(Component& c) {
  c.engine().Destroy(c);
}
inline void DontDestroyOnLoad(Object& o) {
  o.engine().DontDestroyOnLoad(o);
}
inline Object& Instantiate(const Object& original, const glm::vec3& position,
                           const glm::quat& rotation) {
  return original.engine().Instantiate(original, position, rotation);
}

}  // namespace engine
