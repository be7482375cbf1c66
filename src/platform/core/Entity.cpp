/*
 * Gives each entity a table slot, the most recently freed one first, under a fresh serial, and
 * clears it on destruction.
 */
#include "platform/core/Entity.h"

namespace engine {

Entity::Entity() {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  id_ = {index, nextSerial_++};
  slots_[index] = {this, id_.serial};
}

Entity::~Entity() {
  slots_[id_.index] = {};
  free_.push_back(id_.index);
}

}  // namespace engine
