#pragma once
// BlockPool: the memory of objects and components (every Entity), kept for reuse. A level's
// teardown frees thousands of objects and components and the next build makes as many again of
// the same sizes; the pool lends the same blocks again (by size, in steps of 16 bytes up to
// 1 KiB; larger ones go to the allocator) instead of going through malloc and free for each.
// Each thread has its own pool, so no lock is taken; a block may be given back on any thread.
// Handles are not memory: a handle to a destroyed entity reads as empty whatever now lives in
// its block (Entity's serials are never reused).
//
// Under AddressSanitizer a block in the pool is poisoned, so a use after its delete is reported,
// and it is lent again only after kQuarantine later blocks of its size came back (first in,
// first out), as the sanitizer's own allocator holds freed memory back before reusing it.
#include <cstddef>

namespace engine {

class BlockPool {
 public:
  static constexpr std::size_t kStep = 16;
  static constexpr std::size_t kLargest = 1024;  // larger blocks go to the allocator
  static constexpr std::size_t kQuarantine = 4096;

  static void* Take(std::size_t size);
  static void Give(void* block, std::size_t size) noexcept;
};

}  // namespace engine
