// Messages of the engine errors raised by Ref, SceneArray and Object::RequireComponent.
#include <string>

#include "platform/core/EngineError.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

// A negative index means the reference is no array element, so the brackets are left out: label
// "doors" with index 2 starts "reference doors[2] is empty", with -1 "reference doors is empty". A
// null label becomes "(unnamed)".
void ThrowEmptyRef(const char* label, int index) {
  std::string what = "reference ";
  what += label ? label : "(unnamed)";
  if (index >= 0) what += "[" + std::to_string(index) + "]";
  what += " is empty (not set in the scene, or its object was destroyed)";
  throw EngineError(what);
}

void ThrowIndexOutOfRange(const char* label, long index, std::size_t size) {
  std::string what = "index " + std::to_string(index) + " is out of range for ";
  what += label ? label : "(unnamed array)";
  what += " (size " + std::to_string(size) + ")";
  throw EngineError(what);
}

void ThrowMissingComponent(const Object& object, std::type_index type) {
  // Find can come back null; the message then uses the type_info name, whose spelling depends on
  // the compiler and may be mangled.
  const TypeDesc* desc = TypeRegistry::Find(type);
  throw EngineError("object " + object.path() + " has no " +
                    (desc ? desc->name : std::string(type.name())) + " component");
}

}  // namespace engine
