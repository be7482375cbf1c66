#pragma once
// The engine's runner of timed sequences (see Sequence.h). Waits sit in time-ordered queues
// (WaitQueue); each frame takes what is due and resumes it in the order the waits began.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Sequence.h"
#include "platform/core/WaitQueue.h"

namespace engine {

class Behaviour;

class Sequencer {
 public:
  Sequencer() = default;
  ~Sequencer();
  Sequencer(const Sequencer&) = delete;
  Sequencer& operator=(const Sequencer&) = delete;

  void Start(Behaviour& owner, Sequence sequence);
  // Ends every sequence of the behaviour. A sequence that is running at this moment ends at its
  // next wait (its frame cannot be freed under its own feet).
  void StopAll(Behaviour& owner);
  // Step 1 of the frame: waits that begin from now on belong to this frame.
  void BeginFrame() { frameFirstOrder_ = nextOrder_; }
  // Step 6 of the frame.
  void ResumeDue(double time, double realtime);

  int live() const { return live_; }
  // For the awaiters.
  void Wait(std::uint32_t slot, int kind, double seconds);

 private:
  struct Slot {
    Sequence::Handle handle;
    Behaviour* owner = nullptr;
    std::uint64_t serial = 0;    // 0: free
    std::uint64_t waiting = 0;   // order of the wait it is suspended in (0: none)
    std::size_t ownerIndex = 0;  // position in the owner's list of sequences
    bool running = false;
    bool killed = false;
  };
  // A wait in a queue is stale unless its slot still waits with the same order.
  using Due = WaitQueue::Wait;

  void Run(std::uint32_t slot);
  void Free(std::uint32_t slot);

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  WaitQueue scaled_, real_;
  std::vector<Due> nextFrame_;
  std::vector<Due> dueNow_;  // scratch
  std::uint64_t nextSerial_ = 1, nextOrder_ = 1;
  std::uint64_t frameFirstOrder_ = 1;  // first wait order of the current frame
  int live_ = 0;
};

}  // namespace engine
