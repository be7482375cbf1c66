#pragma once
// Handles: every object and component is an Entity with a slot in one process-wide table. A
// handle is (slot index, serial); serials are never reused, so a handle to something destroyed,
// even in an earlier world, reads as empty instead of pointing at whatever took its slot.
#include <cstdint>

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

  HandleId handle() const { return id_; }
  // Creation order of every entity in the process; used to order Start calls.
  std::uint64_t serial() const { return id_.serial; }

  // The live entity a handle names, or nullptr.
  static Entity* Resolve(HandleId id);

 private:
  HandleId id_;
};

}  // namespace engine
