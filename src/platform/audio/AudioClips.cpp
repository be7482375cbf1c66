#include "platform/audio/AudioClips.h"

#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

// The backend may register from its loader thread.
struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, double> lengths;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void AudioClips::Register(const std::string& name, double seconds) {
  std::lock_guard lock(registry().mutex);
  registry().lengths[name] = seconds;
}

std::optional<double> AudioClips::Length(const std::string& name) {
  std::lock_guard lock(registry().mutex);
  auto it = registry().lengths.find(name);
  if (it == registry().lengths.end()) return std::nullopt;
  return it->second;
}

void AudioClips::Clear() {
  std::lock_guard lock(registry().mutex);
  registry().lengths.clear();
}

}  // namespace engine
