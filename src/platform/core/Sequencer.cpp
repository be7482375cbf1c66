/*
 * Runs coroutines one step at a time and keeps each in a reusable slot, whose number stands for it
 * in the queues, its promise and its owner's list. Start runs the first step at once; a co_await
 * there lands in Wait, which queues the slot under a fresh order number, and ResumeDue later hands
 * due slots back to Run. Run frees the slot once a step has finished the sequence, thrown or been
 * killed. Order numbers rise and do not repeat, which both sorts the resumes and exposes stale
 * queue entries.
 */
#include "platform/core/Sequencer.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

void Sequence::promise_type::Awaiter::await_suspend(Handle h) const noexcept {
  auto& p = h.promise();
  p.sequencer->Wait(p.slot, static_cast<int>(kind), seconds);
}

Sequencer::~Sequencer() {
  for (auto& s : slots_)
    if (s.serial && s.handle) s.handle.destroy();
}

void Sequencer::Start(Behaviour& owner, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  if (!h) return;
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  // Slot and promise are filled in before Run, because the first step may already reach Wait,
  // which reads both.
  slots_[slot] = {h, &owner, nextSerial_++, 0, owner.sequences_.size(), false, false};
  h.promise().sequencer = this;
  h.promise().slot = slot;
  owner.sequences_.push_back(slot);
  ++live_;
  Run(slot);
}

void Sequencer::Wait(std::uint32_t slot, int kind, double seconds) {
  Slot& s = slots_[slot];
  if (s.killed) return;  // ended while running: freed by Run when it returns here
  // Read the clocks of this moment: a wait may begin in any step of the frame.
  Due d{0, nextOrder_++, slot};
  s.waiting = d.order;
  using K = Sequence::promise_type::Awaiter::Kind;
  switch (static_cast<K>(kind)) {
    case K::Scaled:
      d.at = Time::time + seconds;
      scaled_.Push(d);
      break;
    case K::Real:
      d.at = Time::realtimeSinceStartup + seconds;
      real_.Push(d);
      break;
    case K::Frame:
      nextFrame_.push_back(d);
      break;
  }
}

void Sequencer::Run(std::uint32_t slot) {
  Slot& s = slots_[slot];
  Behaviour* owner = s.owner;
  s.running = true;
  s.waiting = 0;
  Sequence::Handle h = s.handle;
  h.resume();
  Slot& after = slots_[slot];  // slots_ may have grown while the step ran
  after.running = false;
  if (auto err = h.promise().error) {
    h.promise().error = nullptr;
    std::string what = "unknown exception";
    try {
      std::rethrow_exception(err);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    Log::Error("error: " + Engine::Describe(*owner, "sequence") + ": " + what);
    Free(slot);
    return;
  }
  if (h.done() || after.killed) Free(slot);
}

// Fills the gap in the owner's list with its last entry: freeing slot 4 from {4, 7, 9} leaves {9,
// 7}, and slot 9's ownerIndex becomes 0. The frame is destroyed last, when the books are
// consistent, as destructors of its locals may call back in here.
void Sequencer::Free(std::uint32_t slot) {
  Slot& s = slots_[slot];
  if (!s.serial) return;
  Sequence::Handle h = s.handle;
  auto& list = s.owner->sequences_;
  const std::size_t at = s.ownerIndex;
  list[at] = list.back();
  slots_[list[at]].ownerIndex = at;
  list.pop_back();
  s = {};
  free_.push_back(slot);
  --live_;
  h.destroy();
}

void Sequencer::StopAll(Behaviour& owner) {
  // A copy, since Free reorders the owner's list during the loop.
  std::vector<std::uint32_t> slots = owner.sequences_;
  for (std::uint32_t slot : slots) {
    Slot& s = slots_[slot];
    if (!s.serial) continue;
    if (s.running) {
      s.killed = true;
    } else {
      Free(slot);
    }
  }
}

void Sequencer::ResumeDue(double time, double realtime) {
  dueNow_.clear();
  // Waits begun in this frame's earlier steps resume in a later frame only.
  scaled_.TakeDue(time, frameFirstOrder_, dueNow_);
  real_.TakeDue(realtime, frameFirstOrder_, dueNow_);
  if (!nextFrame_.empty()) {
    std::erase_if(nextFrame_, [&](const Due& d) {
      // If this frame began at order 8, wait 7 resumes now and wait 8 stays queued.
      if (d.order >= frameFirstOrder_) return false;
      dueNow_.push_back(d);
      return true;
    });
  }
  if (dueNow_.size() > 1)
    std::sort(dueNow_.begin(), dueNow_.end(),
              [](const Due& a, const Due& b) { return a.order < b.order; });
  std::vector<Due> due;
  due.swap(dueNow_);
  for (const Due& d : due) {
    const Slot& s = slots_[d.slot];
    // A freed slot has waiting 0 and a reused one a newer order, so an old entry matches neither.
    if (s.waiting != d.order || s.killed) continue;  // ended since it began waiting
    Run(d.slot);
  }
  due.clear();
  if (dueNow_.empty()) dueNow_.swap(due);
}

}  // namespace engine
