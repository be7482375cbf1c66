#pragma once
// A layout field of a UiRect (anchors, pivot, size, position): reads as its value; each write
// advances the layout clock and gives the UiRect's revision its reading, so a canvas's laid-out
// rects (UiTree) know which to lay out again. Scene data is written into the value as a
// glm::vec2 field, when the UiRect is new.
#include <cstdint>
#include <type_traits>

#include <glm/glm.hpp>

#include "platform/core/TypeRegistry.h"

namespace engine {

class UiRectField {
 public:
  // revision: the owning UiRect's, which each write sets.
  UiRectField(glm::vec2 value, std::uint64_t& revision) : value_(value), revision_(&revision) {}
  UiRectField(const UiRectField&) = delete;
  UiRectField& operator=(const UiRectField& other) { return *this = other.value_; }
  UiRectField& operator=(glm::vec2 value) {
    value_ = value;
    *revision_ = ++clock_;
    return *this;
  }

  operator const glm::vec2&() const { return value_; }
  const glm::vec2& get() const { return value_; }

  // The number of writes of any UiRect's fields so far.
  static std::uint64_t Clock() { return clock_; }

 private:
  glm::vec2 value_;  // first: scene data writes the field as a glm::vec2 at its address
  std::uint64_t* revision_;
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
