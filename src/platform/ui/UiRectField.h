#pragma once
// A layout field of a UiRect (anchors, pivot, size, position): reads as its value; each write
// that changes it advances the layout clock, gives the UiRect's revision its reading and puts
// the UiRect on the log of written rects, so a canvas's laid-out rects (UiTree) know which to
// lay out again. Scene data is written into the value as a glm::vec2 field, when the UiRect is
// new.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <glm/glm.hpp>

#include "platform/core/TypeRegistry.h"

namespace engine {

class UiRect;

class UiRectField {
 public:
  // owner: the UiRect whose revision each write sets.
  UiRectField(glm::vec2 value, UiRect& owner) : value_(value), owner_(&owner) {}
  UiRectField(const UiRectField&) = delete;
  UiRectField& operator=(const UiRectField& other) { return *this = other.value_; }
  // A write of the bits the field holds is no change (a script that sets a rect every frame
  // leaves the kept layout standing); -0 over 0 still changes it.
  UiRectField& operator=(glm::vec2 value) {
    if (std::memcmp(&value_, &value, sizeof value) == 0) return *this;
    value_ = value;
    Written();
    return *this;
  }

  operator const glm::vec2&() const { return value_; }
  const glm::vec2& get() const { return value_; }

  // The number of changing writes of any UiRect's fields so far.
  static std::uint64_t Clock() { return clock_; }

 private:
  friend class UiRect;
  void Written();  // advances the clock, sets the owner's revision, logs the owner (UiRect)

  glm::vec2 value_;  // first: scene data writes the field as a glm::vec2 at its address
  UiRect* owner_;
  static inline std::uint64_t clock_ = 0;
};

static_assert(std::is_standard_layout_v<UiRectField>,
              "scene data writes a UiRectField as the glm::vec2 it begins with");

namespace detail {

template <>
struct FieldTraits<UiRectField> {
  static const FieldType* Get() { return FieldTraits<glm::vec2>::Get(); }
};

}  // namespace detail

}  // namespace engine
