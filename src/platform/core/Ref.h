#pragma once
// Ref<T>: a scene reference to an Object or a component, held as a handle, never as a raw
// pointer. A Ref to something destroyed reads as empty; dereferencing an empty Ref throws
// EngineError naming the field it was set from ("Type.field"), which the engine turns into one
// "error: " log line that ends the running callback or sequence.
#include <cstddef>
#include <string>
#include <type_traits>

#include "platform/core/EngineError.h"
#include "platform/core/Entity.h"

namespace engine {

// Builds the message of an empty-reference error; label may be null, index < 0 for none.
[[noreturn]] void ThrowEmptyRef(const char* label, int index);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : id_(p ? static_cast<const Entity*>(p)->handle() : HandleId{}) {}
  Ref(T& p) : id_(static_cast<const Entity&>(p).handle()) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other)
      : id_(other.handle()), label_(other.label()), index_(other.labelIndex()) {}

  Ref(const Ref& other) = default;
  // Assignment moves the target, not the name: a field keeps the label it was registered with.
  Ref& operator=(const Ref& other) {
    id_ = other.id_;
    if (!label_) {
      label_ = other.label_;
      index_ = other.index_;
    }
    return *this;
  }

  // The live target, or nullptr when empty or destroyed.
  T* get() const { return static_cast<T*>(Entity::Resolve(id_)); }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* p = get();
    if (!p) ThrowEmptyRef(label_, index_);
    return *p;
  }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  HandleId handle() const { return id_; }
  const char* label() const { return label_; }
  int labelIndex() const { return index_; }
  void SetLabel(const char* label, int index = -1) {
    label_ = label;
    index_ = index;
  }
  void Reset() { id_ = {}; }

 private:
  HandleId id_;
  const char* label_ = nullptr;  // "Type.field" of the registered field (static storage)
  int index_ = -1;               // element index when the field is an array
};

}  // namespace engine
