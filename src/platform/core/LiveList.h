#pragma once
// LiveList<T>: every live instance of a component class, in creation order. Platform packages
// keep one for the components a backend walks each frame (cameras, lights, canvases, audio
// sources); a class adds itself in its constructor and removes itself in its destructor.
// The pointers are valid until the component is destroyed (end of frame): walk them within one
// frame and keep Ref<T> across frames. Entries may belong to inactive or disabled objects.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class LiveList {
 public:
  static const std::vector<T*>& All() { return items(); }
  static void Add(T* item) { items().push_back(item); }
  static void Remove(T* item) {
    auto& v = items();
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
  }

 private:
  static std::vector<T*>& items() {
    static std::vector<T*> v;
    return v;
  }
};

}  // namespace engine
