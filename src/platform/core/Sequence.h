#pragma once
// Timed sequences: C++20 coroutines that run a few steps, wait, and go on in a later frame.
//
//   Sequence Fade(Ref<Object> panel) {
//     panel->SetActive(true);          // runs inside StartSequence
//     co_await WaitSeconds{2};         // game time: stands still at time scale 0
//     panel->SetActive(false);
//   }
//   StartSequence(Fade(panel));
//
// A sequence belongs to the behaviour that started it and ends with it: at its last step, when
// the behaviour's object stops being active in hierarchy, when the behaviour is destroyed, or
// when a step throws (one "error: " line). Waits are kept in time-ordered queues, so a wait that
// is not due costs nothing per frame.
#include <coroutine>
#include <cstdint>
#include <exception>

namespace engine {

struct WaitSeconds {
  double seconds;  // game (scaled) time; 0 resumes in the next frame
};
struct WaitRealtime {
  double seconds;  // real (unscaled) time
};
struct NextFrame {};

class Sequencer;

class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    Sequencer* sequencer = nullptr;
    std::uint32_t slot = 0;
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct Awaiter {
      enum class Kind { Scaled, Real, Frame } kind;
      double seconds;
      bool await_ready() const noexcept { return false; }
      void await_suspend(Handle h) const noexcept;
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitSeconds w) noexcept {
      return {w.seconds > 0 ? Awaiter::Kind::Scaled : Awaiter::Kind::Frame, w.seconds};
    }
    Awaiter await_transform(WaitRealtime w) noexcept {
      return {w.seconds > 0 ? Awaiter::Kind::Real : Awaiter::Kind::Frame, w.seconds};
    }
    Awaiter await_transform(NextFrame) noexcept { return {Awaiter::Kind::Frame, 0}; }
  };

  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Sequence& operator=(Sequence&&) = delete;
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (h_) h_.destroy();  // never started
  }

  // Hands the coroutine over to its runner.
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Sequence(Handle h) : h_(h) {}
  Handle h_;
};

}  // namespace engine
