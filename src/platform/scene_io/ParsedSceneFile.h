#pragma once
// A scene file after parsing: flat lists of objects and components in file order (depth first),
// field values ready to write, and every reference already resolved to an object or component
// index. Nothing in it points at the engine, so it can be made off the main thread; Build turns
// it into live objects without any lookup by name.
#include <cstdint>
#include <deque>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/SceneFactory.h"
#include "platform/core/TypeRegistry.h"

namespace engine::scene_io {

// Index into ParsedSceneFile::refs: where a reference points once resolved.
struct RefSlot {
  std::uint32_t index;
};

struct RefTarget {
  std::int32_t node = -1;       // -1: empty reference
  std::int32_t component = -1;  // -1: the object itself
};

struct BindingValue {
  RefSlot target;
  const OpInfo* op;
  OpArg arg;
  bool dynamic;
};

struct Value;
using ArrayValue = std::vector<Value>;
using BindingsValue = std::vector<BindingValue>;

// The members given for a record, each with the record field it sets.
struct RecordValue {
  std::vector<const RecordField*> fields;
  std::vector<Value> values;
};

// One field value; the alternative follows the field's FieldKind.
struct Value {
  std::variant<bool, int, float, double, std::string, glm::vec2, glm::vec3, glm::vec4, RefSlot,
               ArrayValue, BindingsValue, RecordValue>
      data;
};

struct FieldValue {
  const FieldInfo* field;
  Value value;
};

struct ComponentDesc {
  const TypeDesc* type;
  bool enabled = true;
  std::vector<FieldValue> values;
};

struct NodeDesc {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  std::int32_t parent = -1;  // index of the parent node; -1 for a root
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  std::uint32_t firstComponent = 0;  // a node's components are consecutive
  std::uint32_t componentCount = 0;
};

struct ParsedSceneFile : ParsedScene {
  std::deque<NodeDesc> nodes;  // stable addresses: the parser indexes names by view
  std::vector<ComponentDesc> components;
  std::vector<RefTarget> refs;
};

}  // namespace engine::scene_io
