#pragma once
// Behaviour: a component with the enabled flag and the engine's callbacks.
//
// Life cycle (the engine calls these; see Engine.h for the frame order):
//   Awake      once, when the object is first active in hierarchy (even if disabled)
//   OnEnable   right after Awake when enabled, and whenever it becomes enabled-and-active
//   Start      once, at the beginning of the first frame in which it is enabled-and-active
//   FixedUpdate / Update / LateUpdate   each fixed step / frame while enabled-and-active
//   OnDisable  whenever it stops being enabled-and-active
//   OnDestroy  when it or its object is destroyed (end of frame) or its scene unloads
// Deactivating the object (or an ancestor) ends every timed sequence of the behaviour; disabling
// the behaviour stops its Update but not its sequences.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace engine {

class Collider;

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return activeEnabled_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // Runs the sequence's first steps now; it then belongs to this behaviour. On an object that is
  // not active in hierarchy nothing runs and an error line is written.
  void StartSequence(Sequence sequence);
  void StopAllSequences();
  int runningSequences() const { return static_cast<int>(sequences_.size()); }

  // Calls fn at step 3 of the first frame whose game time >= now + delaySeconds. Ends only with
  // the behaviour (or CancelInvoke), not with deactivation.
  void Invoke(std::function<void()> fn, double delaySeconds);
  void CancelInvoke();

 private:
  friend class Engine;
  friend class Sequencer;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool activeEnabled_ = false;            // the state last reported by OnEnable / OnDisable
  std::size_t listIndex_ = 0;             // position in the engine's behaviour list
  std::size_t walkIndex_[3] = {0, 0, 0};  // positions in its callback lists (CallbackBits)
  std::vector<std::uint32_t> sequences_;  // sequencer slots owned by this behaviour
};

}  // namespace engine
