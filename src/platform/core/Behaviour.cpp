/*
 * Passes a behaviour's requests on to the engine, whose sequencer and scheduler do the work with
 * the behaviour as owner.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
  // Setting the same value again reports no change; otherwise the flag is stored first, so
  // EnabledChanged finds the new state.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  engine().EnabledChanged(*this);
}

void Behaviour::StartSequence(Sequence sequence) {
  if (!gameObject().activeInHierarchy() || destroyed()) {
    Log::Error("error: " + Engine::Describe(*this, "StartSequence") +
               ": the object is not active, the sequence does not run");
    return;
  }
  engine().sequencer().Start(*this, std::move(sequence));
}

void Behaviour::StopAllSequences() {
  engine().sequencer().StopAll(*this);
}

void Behaviour::Invoke(std::function<void()> fn, double delaySeconds) {
  engine().Schedule(*this, std::move(fn), delaySeconds);
}

void Behaviour::CancelInvoke() {
  engine().CancelScheduled(*this);
}

}  // namespace engine
