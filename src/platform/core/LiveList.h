#pragma once
// LiveList<T>: every live instance of a component class, in creation order. Platform packages
// keep one for the components a backend walks each frame (cameras, lights, canvases, audio
// sources); a class adds itself in its constructor and removes itself in its destructor.
// The pointers are valid until the component is destroyed (end of frame): walk them within one
// frame and keep Ref<T> across frames. Entries may belong to inactive or disabled objects.
//
// Creation order is serial order, so removal finds its entry by binary search and leaves a gap
// that the next All() closes: tearing down a scene costs no more than building it.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class LiveList {
 public:
  static const std::vector<T*>& All() {
    List& l = list();
    if (l.gaps > 0) l.Compact();
    return l.items;
  }
  static void Add(T* item) {
    List& l = list();
    l.items.push_back(item);
    l.serials.push_back(item->serial());
  }
  static void Remove(T* item) {
    List& l = list();
    const std::uint64_t serial = item->serial();
    const auto it = std::lower_bound(l.serials.begin(), l.serials.end(), serial);
    const auto i = static_cast<std::size_t>(it - l.serials.begin());
    if (it == l.serials.end() || *it != serial || l.items[i] != item) return;
    l.items[i] = nullptr;
    ++l.gaps;
  }

 private:
  struct List {
    std::vector<T*> items;
    std::vector<std::uint64_t> serials;  // items[i]'s serial, ascending; kept for gaps too
    std::size_t gaps = 0;

    void Compact() {
      std::size_t out = 0;
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        items[out] = items[i];
        serials[out++] = serials[i];
      }
      items.resize(out);
      serials.resize(out);
      gaps = 0;
    }
  };
  static List& list() {
    static List l;
    return l;
  }
};

}  // namespace engine
