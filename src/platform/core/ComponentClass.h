#pragma once
// ComponentClass: a small number for each most-derived component class, handed out when the
// first component of the class is attached to an object (numbers start at 1; 0 is a component
// never attached). Questions about a component's class are asked by the million (GetComponent,
// the engine's Behaviour checks, the type registry's entry of a class) and have one answer per
// class, so they are kept per number: a dynamic_cast that fails walks the class tree comparing
// type names, and the registry's table hashes the type's name.
//
// ComponentAs<T>(c) is dynamic_cast<T*>(c) with the answer kept per class: where T sits inside
// each class (or that it does not), found by one dynamic_cast the first time. The tables belong
// to the game's thread (scene files are parsed elsewhere, but components are made and looked up
// on the thread that runs the frames).
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

struct TypeDesc;

class ComponentClass {
 public:
  static std::uint32_t Of(const std::type_info& type);
  // The type registry's entry of the component's class, or null when it is not registered.
  static const TypeDesc* Desc(const Component& component);
};

template <class T>
T* ComponentAs(Component* c) {
  // Per class number: not asked yet, not a T, or the T at this many bytes from the Component.
  struct Answer {
    bool asked = false;
    bool is = false;
    std::ptrdiff_t offset = 0;
  };
  static std::vector<Answer> answers;
  if (!c) return nullptr;
  const std::uint32_t id = c->classId();
  if (id < answers.size() && answers[id].asked) {
    const Answer& a = answers[id];
    return a.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + a.offset) : nullptr;
  }
  T* t = dynamic_cast<T*>(c);
  if (id == 0) return t;
  if (answers.size() <= id) answers.resize(id + 1);
  answers[id] = {
      true, t != nullptr,
      t ? reinterpret_cast<const volatile char*>(t) - reinterpret_cast<const volatile char*>(c)
        : 0};
  return t;
}

template <class T>
const T* ComponentAs(const Component* c) {
  return ComponentAs<const T>(const_cast<Component*>(c));
}

}  // namespace engine
