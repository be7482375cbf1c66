/*
 * Guards each slot with a ticket: Begin overwrites the slot's previous one, so only the newest
 * load can pass Finish.
 */
#include "ads/AdSlotLoads.h"

#include "platform/core/Time.h"

void AdSlotLoads::Resize(std::size_t slots) {
  // nextTicket_ is not reset, so tickets handed out before a resize match no slot afterwards.
  slots_.assign(slots, Slot{});
  onScreen_ = -1;
}

std::optional<std::string> AdSlotLoads::WhyNotLoad(int i) const {
  if (OnScreen(i)) return std::string("is on screen; it is loaded again when it closes.");
  if (i < 0 || i >= static_cast<int>(slots_.size())) return std::nullopt;
  const Slot& s = slots_[i];
  // A load begun at 100 s blocks the slot until 130 s, although loading stays true.
  if (s.loading && engine::Time::realtimeSinceStartup - s.since < kGiveUpSeconds)
    return std::string("is already loading.");
  return std::nullopt;
}

std::uint64_t AdSlotLoads::Begin(int i) {
  Slot& s = slots_.at(i);
  s.ticket = nextTicket_++;
  s.loading = true;
  s.since = engine::Time::realtimeSinceStartup;
  return s.ticket;
}

bool AdSlotLoads::Finish(int i, std::uint64_t ticket) {
  if (i < 0 || i >= static_cast<int>(slots_.size()) || slots_[i].ticket != ticket) return false;
  slots_[i].loading = false;
  return true;
}
