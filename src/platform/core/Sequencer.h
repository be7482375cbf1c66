#pragma once
// The engine's runner of timed sequences (see Sequence.h). Waits sit in time-ordered queues;
// each frame pops what is due and resumes it in the order the waits began.
#include <coroutine>
#include <cstdint>
#include <queue>
#include <vector>

#include "platform/core/Sequence.h"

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
  // Step 6 of the frame.
  void ResumeDue(std::int64_t frame, double time, double realtime);

  int live() const { return live_; }
  // For the awaiters.
  void Wait(std::uint32_t slot, int kind, double seconds);

 private:
  struct Slot {
    Sequence::Handle handle;
    Behaviour* owner = nullptr;
    std::uint64_t serial = 0;  // 0: free
    bool running = false;
    bool killed = false;
  };
  struct Due {
    double at;
    std::uint64_t order;  // when the wait began
    std::uint32_t slot;
    std::uint64_t serial;
    std::int64_t frame;  // frame in which the wait began
    bool operator>(const Due& o) const { return at != o.at ? at > o.at : order > o.order; }
  };
  using Queue = std::priority_queue<Due, std::vector<Due>, std::greater<Due>>;

  void Run(std::uint32_t slot);
  void Free(std::uint32_t slot);

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  Queue scaled_, real_;
  std::vector<Due> nextFrame_;
  std::vector<Due> dueNow_;  // scratch
  std::uint64_t nextSerial_ = 1, nextOrder_ = 1;
  int live_ = 0;
};

}  // namespace engine
