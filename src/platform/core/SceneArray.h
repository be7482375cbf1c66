#pragma once
// SceneArray<T>: an array field set from a scene file. Indexing checks its bounds and throws
// EngineError naming the field and the index, like an empty Ref does.
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/core/EngineError.h"
#include "platform/core/Ref.h"

namespace engine {

[[noreturn]] void ThrowIndexOutOfRange(const char* label, long index, std::size_t size);

template <class T>
class SceneArray {
 public:
  SceneArray() = default;
  SceneArray(std::initializer_list<T> items) : items_(items) {}

  T& operator[](long i) {
    Check(i);
    return items_[static_cast<std::size_t>(i)];
  }
  const T& operator[](long i) const {
    Check(i);
    return items_[static_cast<std::size_t>(i)];
  }
  int size() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }
  void resize(std::size_t n) {
    items_.resize(n);
    Relabel();
  }
  void push_back(const T& v) {
    items_.push_back(v);
    Relabel();
  }
  void clear() { items_.clear(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  std::vector<T>& items() { return items_; }
  const std::vector<T>& items() const { return items_; }

  const char* label() const { return label_; }
  void SetLabel(const char* label) {
    label_ = label;
    Relabel();
  }

 private:
  void Check(long i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= items_.size())
      ThrowIndexOutOfRange(label_, i, items_.size());
  }
  // Elements that are references carry the array's name and their index for error messages.
  void Relabel() {
    if constexpr (requires(T & t) { t.SetLabel(nullptr, 0); }) {
      for (std::size_t k = 0; k < items_.size(); ++k)
        items_[k].SetLabel(label_, static_cast<int>(k));
    }
  }

  std::vector<T> items_;
  const char* label_ = nullptr;
};

}  // namespace engine
