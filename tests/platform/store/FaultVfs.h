#pragma once
// A SQLite VFS that wraps the default one and fails chosen operations on demand, the way SQLite's
// own tests inject I/O faults. While it lives it is the default VFS, so every connection the store
// opens goes through it; the previous default comes back when it is destroyed. One at a time.
// It also tells when a connection waits for a lock another process holds.
#include <array>
#include <functional>
#include <utility>

struct sqlite3_vfs;

namespace engine {

class FaultVfs {
 public:
  enum class Op { Open, Read, Write, Sync };

  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // While on, every call of op on any file fails with SQLite's I/O error for it.
  void Fail(Op op, bool on);
  void FailAll(bool on);
  // How many calls of op were failed so far.
  int Failures(Op op) const;
  // Called each time a connection sleeps before it tries a busy lock again.
  void OnBusyWait(std::function<void()> call) { onBusyWait_ = std::move(call); }

  // The wrapper's state, for its C callbacks.
  bool Failing(Op op) const { return failing_[Index(op)]; }
  void CountFailure(Op op) { ++failures_[Index(op)]; }
  void BusyWait() const {
    if (onBusyWait_) onBusyWait_();
  }
  sqlite3_vfs* Real() const { return real_; }

 private:
  static constexpr int Index(Op op) { return static_cast<int>(op); }

  sqlite3_vfs* real_;
  std::array<bool, 4> failing_{};
  std::array<int, 4> failures_{};
  std::function<void()> onBusyWait_;
};

}  // namespace engine
