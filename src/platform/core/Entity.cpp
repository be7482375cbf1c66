#include "platform/core/Entity.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Entity* entity = nullptr;
  std::uint64_t serial = 0;
};

struct Table {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free;
  std::uint64_t nextSerial = 1;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

Entity::Entity() {
  Table& t = table();
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  id_ = {index, t.nextSerial++};
  t.slots[index] = {this, id_.serial};
}

Entity::~Entity() {
  Table& t = table();
  t.slots[id_.index] = {};
  t.free.push_back(id_.index);
}

Entity* Entity::Resolve(HandleId id) {
  if (id.serial == 0) return nullptr;
  Table& t = table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return s.serial == id.serial ? s.entity : nullptr;
}

}  // namespace engine
