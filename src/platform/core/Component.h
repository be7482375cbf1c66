#pragma once
// Component: a part of one Object. Behaviour adds the enabled flag and the engine's callbacks.
#include <cstdint>
#include <string>

#include "platform/core/Entity.h"

namespace engine {

class Object;
class Transform;
class Engine;

class Component : public Entity {
 public:
  ~Component() override = default;

  Object& gameObject() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  // The registered type name ("GameManagr_ForBus"), or the C++ name for unregistered types.
  std::string typeName() const;
  bool destroyed() const { return destroyPending_; }
  // The number of the component's class (ComponentClass), given when it is attached; 0 before.
  std::uint32_t classId() const { return classId_; }

 private:
  friend class Object;
  friend class Engine;
  Object* object_ = nullptr;
  bool destroyPending_ = false;
  std::uint32_t classId_ = 0;
};

}  // namespace engine
