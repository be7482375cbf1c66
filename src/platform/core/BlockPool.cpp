#include "platform/core/BlockPool.h"

#include <sanitizer/asan_interface.h>

#include <deque>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/core/AddressSanitized.h"

namespace engine {
namespace {

constexpr std::size_t kClasses = BlockPool::kLargest / BlockPool::kStep;

// Blocks come back last in, first out (the warmest memory first); under the sanitizer first in,
// first out, after the quarantine.
using FreeList = std::conditional_t<kAddressSanitized, std::deque<void*>, std::vector<void*>>;

struct Pool {
  FreeList free[kClasses];  // by size class: blocks of (class + 1) * kStep bytes
  ~Pool();
};

thread_local bool t_gone = false;  // the thread's pool is destroyed (the thread is ending)
thread_local Pool t_pool;

Pool::~Pool() {
  t_gone = true;
  for (std::size_t c = 0; c < kClasses; ++c)
    for (void* block : free[c]) {
      ASAN_UNPOISON_MEMORY_REGION(block, (c + 1) * BlockPool::kStep);
      ::operator delete(block);
    }
}

}  // namespace

void* BlockPool::Take(std::size_t size) {
  if (size > kLargest || size == 0) return ::operator new(size);
  const std::size_t c = (size + kStep - 1) / kStep - 1;
  const std::size_t bytes = (c + 1) * kStep;  // the whole class: any thread may pool it later
  if (t_gone) return ::operator new(bytes);
  FreeList& list = t_pool.free[c];
  void* block;
  if constexpr (kAddressSanitized) {
    if (list.size() <= kQuarantine) return ::operator new(bytes);
    block = list.front();
    list.erase(list.begin());  // a deque's pop_front
  } else {
    if (list.empty()) return ::operator new(bytes);
    block = list.back();
    list.pop_back();
  }
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
  return block;
}

void BlockPool::Give(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > kLargest || size == 0 || t_gone) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = (size + kStep - 1) / kStep - 1;
  try {
    t_pool.free[c].push_back(block);
  } catch (...) {
    ::operator delete(block);
    return;
  }
  ASAN_POISON_MEMORY_REGION(block, (c + 1) * kStep);
}

}  // namespace engine
