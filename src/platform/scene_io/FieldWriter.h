#pragma once
// Writes parsed values into live fields through their FieldType; references index the objects
// and components just made for the scene, in file order.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene_io/ParsedSceneFile.h"

namespace engine::scene_io {

class FieldWriter {
 public:
  FieldWriter(const ParsedSceneFile& scene, const std::vector<Object*>& objects,
              const std::vector<Component*>& components)
      : scene_(scene), objects_(objects), components_(components) {}

  void Write(void* field, const FieldType& type, const Value& v) const;

 private:
  Entity* Target(RefSlot slot) const;

  const ParsedSceneFile& scene_;
  const std::vector<Object*>& objects_;
  const std::vector<Component*>& components_;
};

}  // namespace engine::scene_io
