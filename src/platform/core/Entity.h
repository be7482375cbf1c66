#pragma once
// Handles: every object and component is an Entity with a slot in one process-wide table. A
// handle is (slot index, serial); serials are never reused, so a handle to something destroyed,
// even in an earlier world, reads as empty instead of pointing at whatever took its slot.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/core/BlockPool.h"

namespace engine {

struct HandleId {
  std::uint32_t index = 0;
  std::uint64_t serial = 0;  // 0: empty handle
  bool operator==(const HandleId&) const = default;
};

class Entity {
 public:
  Entity();
  virtual ~Entity();
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  // Objects and components live in the BlockPool's blocks (a class aligned beyond 16 bytes goes
  // to the allocator itself).
  static void* operator new(std::size_t size) { return BlockPool::Take(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    BlockPool::Give(block, size);
  }
  static void* operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
  }
  static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
    ::operator delete(block, size, align);
  }

  HandleId handle() const { return id_; }
  // Creation order of every entity in the process; used to order Start calls.
  std::uint64_t serial() const { return id_.serial; }

  // The live entity a handle names, or nullptr. Inline: hot paths resolve handles by the million.
  static Entity* Resolve(HandleId id) {
    if (id.serial == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.serial == id.serial ? s.entity : nullptr;
  }

 private:
  struct Slot {
    Entity* entity = nullptr;
    std::uint64_t serial = 0;
  };
  // The table (constant-initialised, so entities made during static initialisation find it).
  static inline std::vector<Slot> slots_;
  static inline std::vector<std::uint32_t> free_;
  static inline std::uint64_t nextSerial_ = 1;

  HandleId id_;
};

}  // namespace engine
