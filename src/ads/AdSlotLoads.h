#pragma once
// The load and screen state of one full-screen format's slots, so that a slot never has two
// loads under way and the ad on screen is never reloaded or destroyed before it has closed.
//
// A load that has not completed after kGiveUpSeconds of real time is given up (networks lose
// requests): the slot may load again, and the late completion is stale, its ad destroyed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AdSlotLoads {
 public:
  static constexpr double kGiveUpSeconds = 30;

  // One entry per slot, none loading, nothing on screen.
  void Resize(std::size_t slots);

  // Why slot i must not start a load now ("is on screen ...", "is already loading."), or
  // nothing when it may.
  std::optional<std::string> WhyNotLoad(int i) const;
  // A load of slot i starts; returns its ticket for Finish.
  std::uint64_t Begin(int i);
  // The completion of ticket arrived: true when it is slot i's current load (its ad goes into
  // the slot), false when it is stale.
  bool Finish(int i, std::uint64_t ticket);

  // The ad of slot i is shown; it stays on screen until ClearOnScreen (its closed or failed
  // handler).
  void SetOnScreen(int i) { onScreen_ = i; }
  void ClearOnScreen() { onScreen_ = -1; }
  bool OnScreen(int i) const { return i == onScreen_; }

 private:
  struct Slot {
    std::uint64_t ticket = 0;  // the current load's, 0 before the first
    bool loading = false;
    double since = 0;  // real time the current load started
  };
  std::vector<Slot> slots_;
  std::uint64_t nextTicket_ = 1;
  int onScreen_ = -1;
};
