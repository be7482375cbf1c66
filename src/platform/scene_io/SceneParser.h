#pragma once
// Reads one scene file's JSON, and the prefab files it uses, into a ParsedSceneFile, checking
// everything on the way: keys, component types, fields, operations, value types, prefabs and,
// once every object exists, references. Any fault throws SceneLoadError with one message (see
// ParseLocation). It reads the type registry and files only, never the engine, so it may run on
// a worker thread; one parser reads one scene.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene_io/JsonDoc.h"
#include "platform/scene_io/JsonReader.h"
#include "platform/scene_io/JsonValue.h"
#include "platform/scene_io/ParseLocation.h"
#include "platform/scene_io/ParsedSceneFile.h"

namespace engine::scene_io {

class SceneParser {
 public:
  SceneParser(const std::string& contentDir, std::string fileLabel);

  // expectedName: the scene asked for, which the file's "scene" must match; null for text given
  // directly.
  std::shared_ptr<ParsedSceneFile> Parse(const std::string& text, const std::string* expectedName);

  static bool IsSceneName(std::string_view name);

  // The prefab files the parse read, as opened, in path order.
  std::vector<std::string> prefabFiles() const;

 private:
  struct ChildKey {
    std::int32_t parent;
    std::string_view name;
    bool operator==(const ChildKey&) const = default;
  };
  struct ChildKeyHash {
    std::size_t operator()(const ChildKey& k) const;
  };
  // A reference as written, checked once every object exists.
  struct PendingRef {
    RefSlot slot;
    std::int32_t base;            // -1: from the scene root; else the prefab root ("./")
    std::string_view objectPath;  // "A/B" below base; empty: base itself
    const TypeDesc* type;         // the component named after ':'; null when none
    const FieldType* field;       // the field's type; null for a binding target
    std::string_view text;        // the whole reference, for messages
    SavedLocation at;
  };
  struct PrefabFile {
    std::string label;  // the path as opened, named in messages
    JsonDoc doc;
    JsonValue object;
  };
  // A reference split into its parts; syntax already checked.
  struct RefPath {
    std::int32_t base;
    std::string_view objectPath;
    const TypeDesc* type;
  };

  std::int32_t ParseEntry(JsonValue j, std::int32_t parent, int depth,
                          const std::string* nameOverride);
  std::int32_t ParsePlain(JsonValue j, std::int32_t parent, int depth,
                          const std::string* nameOverride);
  std::int32_t ParseInstance(JsonValue j, std::int32_t parent, int depth,
                             const std::string* nameOverride);
  std::int32_t AddNode(std::string name, std::int32_t parent);
  std::string ReadName(JsonValue name);
  // The members a plain object and a prefab instance share: tag, active and transform.
  void ParseHeader(JsonValue tag, JsonValue active, JsonValue transform, NodeDesc& node);
  void ParseChildren(JsonValue children, std::int32_t node, int depth);
  void ParseTransform(JsonValue t, NodeDesc& node);
  void ParseComponent(JsonValue c, std::size_t index);
  PrefabFile& LoadPrefab(std::string_view path);
  void ApplyOverrides(JsonValue overrides, std::int32_t root);
  void ApplyOverride(std::string_view key, JsonValue value, std::int32_t root);

  Value ParseValue(JsonValue j, const FieldType& type);
  // ParseValue, then the field's registered limits.
  Value ParseFieldValue(JsonValue j, const FieldInfo& field);
  BindingsValue ParseBindings(JsonValue j);

  RefPath SplitRef(std::string_view text, const FieldType* field);
  RefSlot AddRef(std::string_view text, const FieldType* field, const RefPath& path);
  RefSlot NewSlot();
  void DropRefs(const Value& value);
  void ResolveRefs();
  // The node at a "/"-separated path below base, or -1 with the reason in *why.
  std::int32_t Walk(std::int32_t base, std::string_view path, std::string* why) const;
  const TypeDesc* FindType(std::string_view name);
  static const FieldInfo* FindField(const TypeDesc& type, std::string_view name);
  static const OpInfo* FindOp(const TypeDesc& type, std::string_view name);
  bool Accepts(const FieldType& field, const TypeDesc& type);
  bool IsBehaviour(const TypeDesc& type);
  std::string TypeNameOf(const FieldType& field) const;

  const std::string& contentDir_;
  const std::string fileLabel_;
  std::shared_ptr<ParsedSceneFile> out_;
  ParseLocation at_;
  JsonReader read_{at_};
  std::int32_t prefabRoot_ = -1;  // where "./" paths start; -1 in the scene file
  std::unordered_map<ChildKey, std::int32_t, ChildKeyHash> children_;
  std::vector<PendingRef> pending_;
  std::vector<bool> dropped_;  // by slot: the value holding it was overridden
  std::unordered_map<std::string, std::unique_ptr<PrefabFile>> prefabs_;
  std::vector<std::string_view> prefabStack_;  // prefabs being read, outermost first
  std::unordered_map<std::string_view, const TypeDesc*> types_;
  std::map<std::pair<const FieldType*, const TypeDesc*>, bool> accepts_;
};

}  // namespace engine::scene_io
