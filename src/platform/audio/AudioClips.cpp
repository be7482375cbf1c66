/*
 * Keeps clip lengths in one process-wide table behind a mutex, and each write advances an atomic
 * revision that callers poll without the lock to tell whether a cached length may be stale.
 */
#include "platform/audio/AudioClips.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

// The backend may register from its loader thread.
struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, double> lengths;
  std::atomic<std::uint64_t> revision{0};  // advanced after each change, under the mutex
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void AudioClips::Register(const std::string& name, double seconds) {
  std::lock_guard lock(registry().mutex);
  registry().lengths[name] = seconds;
  // Released after the write and still under the lock, so a reader that sees the new number and
  // then looks up finds this length or a later one.
  registry().revision.fetch_add(1, std::memory_order_release);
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
  registry().revision.fetch_add(1, std::memory_order_release);
}

std::uint64_t AudioClips::Revision() {
  return registry().revision.load(std::memory_order_acquire);
}

}  // namespace engine
