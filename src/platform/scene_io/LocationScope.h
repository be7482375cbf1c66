/*
 * Copies a ParseLocation's public state on construction and puts it back on destruction, so a
 * nested read may change it freely, even if it leaves by an exception.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/scene_io/ParseLocation.h"

namespace engine::scene_io {

// Restores the location's object, component, file and field path when a nested read ends.
class LocationScope {
 public:
  explicit LocationScope(ParseLocation& at)
      : at_(at),
        file_(at.file),
        scene_(at.scene),
        node_(at.node),
        component_(at.component),
        base_(at.partsBase),
        size_(at.parts.size()) {}
  ~LocationScope() {
    at_.file = file_;
    at_.scene = scene_;
    at_.node = node_;
    at_.component = component_;
    at_.partsBase = base_;
    // Drops the parts pushed since construction. Parts popped below the starting length would come
    // back empty, not restored.
    at_.parts.resize(size_);
  }
  LocationScope(const LocationScope&) = delete;
  LocationScope& operator=(const LocationScope&) = delete;

 private:
  ParseLocation& at_;
  const std::string* file_;
  const std::string* scene_;
  std::int32_t node_;
  const std::string* component_;
  std::size_t base_;
  std::size_t size_;
};

}  // namespace engine::scene_io
