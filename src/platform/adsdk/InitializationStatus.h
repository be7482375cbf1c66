#pragma once
// What the network reports when its initialisation completes: one status per adapter (the
// mediated networks behind it; the sandbox's list comes from its settings).
#include <map>
#include <string>

namespace engine::ads {

struct AdapterStatus {
  enum class State { NotReady, Ready };
  State state = State::Ready;
  std::string description;
  double latencySeconds = 0;

  bool operator==(const AdapterStatus&) const = default;
};

struct InitializationStatus {
  std::map<std::string, AdapterStatus> adapters;  // by adapter name
};

}  // namespace engine::ads
