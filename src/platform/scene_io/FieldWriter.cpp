/*
 * Stores parsed values into live fields by switching on the field's kind, recursing for arrays and
 * records. The type must match both the memory at field and the value held in v: the pointer casts
 * are unchecked, while std::get throws on a mismatch. Target turns references into pointers, so
 * the object and component lists must be filled before Write runs.
 */
#include "platform/scene_io/FieldWriter.h"

#include <string>

#include "platform/core/BindingList.h"

namespace engine::scene_io {

void FieldWriter::Write(void* field, const FieldType& type, const Value& v) const {
  switch (type.kind) {
    case FieldKind::Bool:
      *static_cast<bool*>(field) = std::get<bool>(v.data);
      break;
    case FieldKind::Int:
      *static_cast<int*>(field) = std::get<int>(v.data);
      break;
    case FieldKind::Float:
      *static_cast<float*>(field) = std::get<float>(v.data);
      break;
    case FieldKind::Double:
      *static_cast<double*>(field) = std::get<double>(v.data);
      break;
    case FieldKind::String:
      *static_cast<std::string*>(field) = std::get<std::string>(v.data);
      break;
    case FieldKind::Vec2:
      *static_cast<glm::vec2*>(field) = std::get<glm::vec2>(v.data);
      break;
    case FieldKind::Vec3:
      *static_cast<glm::vec3*>(field) = std::get<glm::vec3>(v.data);
      break;
    case FieldKind::Vec4:
      *static_cast<glm::vec4*>(field) = std::get<glm::vec4>(v.data);
      break;
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      type.setRef(field, Target(std::get<RefSlot>(v.data)));
      break;
    case FieldKind::Array: {
      const auto& items = std::get<ArrayValue>(v.data);
      // Resized first, so each at(field, i) below has an element to point to.
      type.resize(field, items.size());
      for (std::size_t i = 0; i < items.size(); ++i)
        Write(type.at(field, i), *type.element, items[i]);
      break;
    }
    case FieldKind::Bindings: {
      auto& list = *static_cast<BindingList*>(field);
      // Emptied so the parsed bindings replace earlier ones instead of adding to them.
      list.Clear();
      // The cast to Component needs a slot that names a component or nothing.
      for (const auto& b : std::get<BindingsValue>(v.data))
        list.Add(
            {Ref<Component>(static_cast<Component*>(Target(b.target))), b.op, b.arg, b.dynamic});
      break;
    }
    case FieldKind::Record: {
      const auto& record = std::get<RecordValue>(v.data);
      // Only the fields present in the record are written; the others keep their values.
      for (std::size_t i = 0; i < record.fields.size(); ++i)
        Write(record.fields[i]->address(field), *record.fields[i]->type, record.values[i]);
      break;
    }
  }
}

// A negative node is a null reference, and a negative component means the object itself: node 2
// with component -1 gives objects_[2].
Entity* FieldWriter::Target(RefSlot slot) const {
  const RefTarget& t = scene_.refs[slot.index];
  if (t.node < 0) return nullptr;
  if (t.component < 0) return objects_[static_cast<std::size_t>(t.node)];
  return components_[static_cast<std::size_t>(t.component)];
}

}  // namespace engine::scene_io
