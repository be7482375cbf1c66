/*
 * Turns scene JSON into the flat lists of a ParsedSceneFile. Entries are read depth first: each
 * adds its node, then its components, then its children, and a prefab instance first expands the
 * prefab's file in place and then lays its own header, overrides and children over the result.
 * References are only queued while this goes on, and are resolved in one last pass once the whole
 * tree is known. The location in at_ follows the descent, so it must be pushed and popped in step
 * with it for errors to name the right place. A parser fills one result and is meant for one
 * parse.
 */
#include "platform/scene_io/SceneParser.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/BoundedRead.h"
#include "platform/core/QuotedText.h"
#include "platform/core/Transform.h"
#include "platform/scene_io/JsonReader.h"
#include "platform/scene_io/LocationScope.h"

namespace engine::scene_io {
namespace {

// Deeper nesting is surely a broken or hostile file; the parser recurses per level.
constexpr int kMaxDepth = 256;
// Stored in children_ instead of a node index once two siblings share a name. It differs from -1,
// which stands for "no parent" in the keys and for failure in Walk's result.
constexpr std::int32_t kAmbiguous = -2;
// The smallest scale an object may have on any axis (either sign).
constexpr double kMinScale = 1e-4;

// Going through the JSON writer gives the short form an author would type: 1e-4 prints as 0.0001,
// where std::to_string would give 0.000100.
std::string FormatNumber(double d) {
  return nlohmann::json(d).dump();
}

std::string Quoted(std::string_view s) {
  return QuotedText(s);
}

// An empty list gives "none", so a message built around it still reads well: "(it has none)".
template <class List>
std::string NamesOf(const List& list) {
  std::string out;
  for (const auto& item : list) out.append(out.empty() ? "" : ", ").append(item.name);
  return out.empty() ? "none" : out;
}

const char* ArgName(ArgKind k) {
  switch (k) {
    case ArgKind::String:
      return "a string";
    case ArgKind::Int:
      return "a whole number";
    case ArgKind::Float:
      return "a number";
    case ArgKind::Bool:
      return "true or false";
    case ArgKind::None:
      break;
  }
  return "nothing";
}

// Names the variant alternative by the exact type of the argument. With no conversion in between,
// a bool cannot end up as an int, nor a float as a double, and FieldWriter finds the alternative
// that the field's kind calls for.
template <class T>
Value Make(T v) {
  Value out;
  out.data.emplace<T>(std::move(v));
  return out;
}

}  // namespace

// Multiplying the parent spreads equal names under different parents over the table; many objects
// share child names, above all instances of one prefab. A root's parent of -1 simply becomes the
// largest size_t.
std::size_t SceneParser::ChildKeyHash::operator()(const ChildKey& k) const {
  return std::hash<std::string_view>{}(k.name) ^
         (static_cast<std::size_t>(k.parent) * 0x9e3779b97f4a7c15ull);
}

// at_ is built from out_->nodes, so out_ has to be initialised first, which means it must stay
// declared before at_ in the class.
SceneParser::SceneParser(const std::string& contentDir, std::string fileLabel)
    : contentDir_(contentDir),
      fileLabel_(std::move(fileLabel)),
      out_(std::make_shared<ParsedSceneFile>()),
      at_(out_->nodes) {}

// Plain character ranges keep the answer independent of the locale. "Bus_2" passes; the empty
// string, "a-b" and "a/b" do not.
bool SceneParser::IsSceneName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

std::shared_ptr<ParsedSceneFile> SceneParser::Parse(const std::string& text,
                                                    const std::string* expectedName) {
  at_.file = at_.scene = &fileLabel_;
  // doc has to live until ResolveRefs has run, because queued references keep views of the strings
  // read from it.
  const JsonDoc doc = JsonDoc::Parse(text, fileLabel_);
  const JsonValue top = doc.root();
  if (!top.is_object())
    at_.Fail("a scene file is an object {\"scene\": \"Name\", \"objects\": [...]}, got " +
             top.Dump());
  JsonValue scene, objects;
  if (std::string bad =
          JsonReader::SortMembers(top, {{"scene", &scene}, {"objects", &objects}}, "a scene file");
      !bad.empty())
    at_.Fail(bad);
  at_.Push("scene");
  if (!scene.valid()) at_.Fail("missing: a scene file names its scene");
  const std::string_view name = read_.String(scene);
  if (!IsSceneName(name))
    at_.Fail(Quoted(name) + " is not a scene name (letters, digits and _ only)");
  // expectedName is null when the text did not come from a named scene file; any valid name is
  // then accepted.
  if (expectedName && name != *expectedName)
    at_.Fail(Quoted(name) + " does not match the file name " + Quoted(*expectedName));
  at_.Pop();
  out_->name = name;

  if (objects.valid()) {
    at_.Push("objects");
    if (!objects.is_array()) at_.Fail("expected an array of objects, got " + objects.Dump());
    std::size_t i = 0;
    for (JsonValue o : objects) {
      at_.PushIndex(i++);
      ParseEntry(o, -1, 0, nullptr);
      at_.Pop();
    }
    at_.Pop();
  }
  // Must come last: a path may name an object further down the file, a later sibling can make a
  // name ambiguous, and an override can still replace a reference read earlier.
  ResolveRefs();
  return out_;
}

// ---------------------------------------------------------------------------------------------
// Objects.

std::int32_t SceneParser::ParseEntry(JsonValue j, std::int32_t parent, int depth,
                                     const std::string* nameOverride) {
  // Children and prefab files both add one to depth, so the limit covers nesting through either.
  // Roots start at 0, hence depth 256 is still accepted and 257 is refused.
  if (depth > kMaxDepth)
    at_.Fail("objects nest more than " + std::to_string(kMaxDepth) + " levels deep");
  if (!j.is_object()) at_.Fail("an object entry is a JSON object, got " + j.Dump());
  // The mere presence of a "prefab" key selects the instance form. The two forms allow different
  // keys, and each checks its own set.
  if (j.Find("prefab").valid()) return ParseInstance(j, parent, depth, nameOverride);
  return ParsePlain(j, parent, depth, nameOverride);
}

std::string SceneParser::ReadName(JsonValue name) {
  at_.Push("name");
  if (!name.valid()) at_.Fail("missing: every object needs a name");
  std::string s(read_.String(name));
  if (s.empty()) at_.Fail("an object name must not be empty");
  at_.Pop();
  return s;
}

// Appends a node and indexes it by parent and name. The index key is a view of the name stored in
// the node, so a node's name must not change after this. firstComponent is taken from the current
// end of the component list, so the node's components must all be added before any other node is.
std::int32_t SceneParser::AddNode(std::string name, std::int32_t parent) {
  const auto index = static_cast<std::int32_t>(out_->nodes.size());
  NodeDesc& n = out_->nodes.emplace_back();
  n.name = std::move(name);
  n.parent = parent;
  n.firstComponent = static_cast<std::uint32_t>(out_->components.size());
  auto [it, inserted] = children_.try_emplace(ChildKey{parent, n.name}, index);
  // Every further sibling of that name lands here again and leaves the mark in place. It is no
  // error yet; only a path that passes through the name fails.
  if (!inserted) it->second = kAmbiguous;
  return index;
}

// Reads an object written out in full. A complaint about its keys is held in bad until the node
// exists, so the message can name the object by its path and not just by its position in the file.
std::int32_t SceneParser::ParsePlain(JsonValue j, std::int32_t parent, int depth,
                                     const std::string* nameOverride) {
  JsonValue name, tag, active, transform, components, children;
  const std::string bad = JsonReader::SortMembers(j,
                                                  {{"name", &name},
                                                   {"tag", &tag},
                                                   {"active", &active},
                                                   {"transform", &transform},
                                                   {"components", &components},
                                                   {"children", &children}},
                                                  "an object");
  // A misspelt "name" is that key's fault, not a missing name.
  if (!bad.empty() && !name.valid() && !nameOverride) at_.Fail(bad);
  // An instance's name replaces the prefab root's, but the root's own must still be sound.
  std::string ownName = nameOverride && !name.valid() ? std::string() : ReadName(name);
  const std::int32_t node = AddNode(nameOverride ? *nameOverride : std::move(ownName), parent);
  LocationScope scope(at_);
  at_.node = node;
  at_.component = nullptr;
  at_.partsBase = at_.parts.size();
  if (!bad.empty()) at_.Fail(bad);
  // This reference survives the children added below, since appending to a deque does not move its
  // elements. In a vector it would dangle.
  NodeDesc& n = out_->nodes[static_cast<std::size_t>(node)];
  ParseHeader(tag, active, transform, n);
  if (components.valid()) {
    at_.Push("components");
    if (!components.is_array())
      at_.Fail("expected an array of components, got " + components.Dump());
    at_.Pop();
    std::size_t i = 0;
    for (JsonValue c : components) ParseComponent(c, i++);
    // Set before the children are parsed, while the end of the component list is still the end of
    // this node's own range.
    n.componentCount = static_cast<std::uint32_t>(out_->components.size()) - n.firstComponent;
  }
  if (children.valid()) ParseChildren(children, node, depth);
  return node;
}

// Keys that are absent leave the node as it is. For a plain object that means the defaults of
// NodeDesc; for an instance it means whatever the prefab root has already set.
void SceneParser::ParseHeader(JsonValue tag, JsonValue active, JsonValue transform,
                              NodeDesc& node) {
  if (tag.valid()) node.tag = read_.At("tag", [&] { return read_.String(tag); });
  if (active.valid()) node.active = read_.At("active", [&] { return read_.Bool(active); });
  if (transform.valid()) ParseTransform(transform, node);
}

// Serves plain objects and instances alike. For an instance the node is the prefab's root, which
// may have children already; the new ones follow them.
void SceneParser::ParseChildren(JsonValue children, std::int32_t node, int depth) {
  at_.Push("children");
  if (!children.is_array()) at_.Fail("expected an array of objects, got " + children.Dump());
  std::size_t i = 0;
  for (JsonValue child : children) {
    at_.PushIndex(i++);
    ParseEntry(child, node, depth + 1, nullptr);
    at_.Pop();
  }
  at_.Pop();
}

void SceneParser::ParseTransform(JsonValue t, NodeDesc& node) {
  at_.Push("transform");
  if (!t.is_object())
    at_.Fail(
        "expected {\"position\": [x, y, z], \"rotation\": [x, y, z], \"scale\": [x, y, z]}, got " +
        t.Dump());
  JsonValue position, rotation, scale;
  if (std::string bad = JsonReader::SortMembers(
          t, {{"position", &position}, {"rotation", &rotation}, {"scale", &scale}}, "a transform");
      !bad.empty())
    at_.Fail(bad);
  // Only the keys given: an instance's transform replaces just those of its prefab root.
  if (position.valid()) {
    at_.Push("position");
    node.position = read_.Vec<3>(position);
    at_.Pop();
  }
  if (rotation.valid()) {
    at_.Push("rotation");
    node.rotation = EulerDegrees(read_.Vec<3>(rotation));  // degrees, like the editor shows them
    at_.Pop();
  }
  if (scale.valid()) {
    at_.Push("scale");
    node.scale = read_.Vec<3>(scale);
    // A zero scale flattens the object and everything below it (no size, no collider, a matrix
    // with no inverse); a negative one mirrors it, which works.
    for (int i = 0; i < 3; ++i)
      if (!(std::abs(node.scale[i]) >= kMinScale))
        at_.Fail(scale.Dump() + " is out of range: each element must be at least " +
                 FormatNumber(kMinScale) + " or at most -" + FormatNumber(kMinScale));
    at_.Pop();
  }
  at_.Pop();
}

// Reads one component and appends it to the end of the list, so it belongs to the node being
// parsed. The location starts as "components[i]" and switches to the type's name once that is
// known.
void SceneParser::ParseComponent(JsonValue c, std::size_t index) {
  at_.Push("components");
  at_.PushIndex(index);
  if (!c.is_object())
    at_.Fail("a component is an object {\"type\": \"Name\", \"fields\": {...}}, got " + c.Dump());
  JsonValue type, enabled, fields;
  if (std::string bad = JsonReader::SortMembers(
          c, {{"type", &type}, {"enabled", &enabled}, {"fields", &fields}}, "a component");
      !bad.empty())
    at_.Fail(bad);
  at_.Push("type");
  if (!type.valid()) at_.Fail("missing: every component names its type");
  const std::string_view typeName = read_.String(type);
  const TypeDesc* desc = FindType(typeName);
  if (!desc) at_.Fail("unknown component type " + Quoted(typeName));
  at_.Pop();
  at_.Pop();
  at_.Pop();  // from here on the component's name stands for "components[i]"

  const std::size_t ci = out_->components.size();
  // The entry is added before its flag and values are read. Parsing values adds no components, so
  // ci keeps pointing at it.
  out_->components.push_back({desc});
  at_.component = &desc->name;
  // Only switching off is refused for a type that is not a behaviour; "enabled": true says nothing
  // new and passes. Build relies on this when it casts to Behaviour.
  if (enabled.valid()) {
    at_.Push("enabled");
    const bool on = read_.Bool(enabled);
    if (!on && !IsBehaviour(*desc))
      at_.Fail(desc->name + " is not a behaviour: it has no enabled flag");
    out_->components[ci].enabled = on;
    at_.Pop();
  }
  if (fields.valid()) {
    if (!fields.is_object()) {
      at_.Push("fields");
      at_.Fail("expected an object of field values, got " + fields.Dump());
    }
    // Collected in a local list that doubles as the record of fields seen so far. Comparing field
    // pointers is enough to spot a repeat, as each name leads to one FieldInfo of the type.
    std::vector<FieldValue> values;
    values.reserve(fields.size());
    for (JsonValue m : fields) {
      const FieldInfo* f = FindField(*desc, m.key());
      at_.Push(m.key());
      if (!f)
        at_.Fail("unknown field " + Quoted(m.key()) + " on " + desc->name + " (it has " +
                 NamesOf(desc->fields) + ")");
      for (const FieldValue& earlier : values)
        if (earlier.field == f) at_.Fail(Quoted(m.key()) + " is given twice");
      values.push_back({f, ParseFieldValue(m, *f)});
      at_.Pop();
    }
    out_->components[ci].values = std::move(values);
  }
  at_.component = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Prefabs.

std::vector<std::string> SceneParser::prefabFiles() const {
  // The files this parse has read, which the loader stores with the cached result. Sorting makes
  // the list independent of the order in which prefabs_ is walked.
  std::vector<std::string> files;
  for (const auto& [key, file] : prefabs_) files.push_back(file->label);
  std::sort(files.begin(), files.end());
  return files;
}

// Returns the parsed file for a prefab path, reading it once per parse however many instances use
// it. Any ".." is refused, even in "a/../b.json", which would not leave the folder.
SceneParser::PrefabFile& SceneParser::LoadPrefab(std::string_view path) {
  const std::filesystem::path rel(path);
  bool escapes = rel.empty() || rel.is_absolute();
  for (const auto& part : rel)
    if (part == "..") escapes = true;
  if (escapes)
    at_.Fail("a prefab path is relative to the content folder and stays inside it, got " +
             Quoted(path));
  // Normalising lets different spellings share one entry: "prefabs/./car.json" and
  // "prefabs//car.json" both become "prefabs/car.json". The cycle check compares labels made from
  // this key, so it depends on this too.
  const std::string key = rel.lexically_normal().generic_string();
  if (auto it = prefabs_.find(key); it != prefabs_.end()) return *it->second;

  // Held by pointer so its address stays put as more prefabs are loaded: at_.file points at the
  // label, and queued references view strings in the document until the end of the parse.
  auto file = std::make_unique<PrefabFile>();
  file->label = contentDir_ + "/" + key;
  const BoundedRead read = BoundedRead::File(file->label, BoundedRead::kContentLimit);
  if (!read.ok()) at_.Fail("cannot read " + file->label + ": " + read.why);
  file->doc = JsonDoc::Parse(read.text, file->label);
  // A prefab file holds one object, bare or as {"object": {...}}.
  const JsonValue top = file->doc.root();
  const JsonValue wrapped = top.Find("object");
  // Unwrapped only if "object" is the sole key. With anything beside it the whole top level is
  // parsed as an entry, and the key check there reports the stray "object".
  file->object = wrapped.valid() && top.size() == 1 ? wrapped : top;
  return *prefabs_.emplace(key, std::move(file)).first->second;
}

// Expands the prefab's file first and then applies this instance's keys to the root it produced.
// With nested prefabs the inner instance is finished before the outer one writes, which is how the
// outermost values win.
std::int32_t SceneParser::ParseInstance(JsonValue j, std::int32_t parent, int depth,
                                        const std::string* nameOverride) {
  JsonValue prefab, name, tag, active, transform, overrides, children;
  const std::string bad = JsonReader::SortMembers(j,
                                                  {{"prefab", &prefab},
                                                   {"name", &name},
                                                   {"tag", &tag},
                                                   {"active", &active},
                                                   {"transform", &transform},
                                                   {"overrides", &overrides},
                                                   {"children", &children}},
                                                  "a prefab instance");
  // The outermost instance's name wins, then this one's, then the prefab root's own.
  std::string ownName;
  if (name.valid()) ownName = ReadName(name);
  // May point at ownName, which outlives the ParseEntry call below.
  const std::string* rootName = nameOverride ? nameOverride : (name.valid() ? &ownName : nullptr);

  at_.Push("prefab");
  PrefabFile& file = LoadPrefab(read_.String(prefab));
  // prefabStack_ holds the files being expanded, outermost first. With a, b, c on the stack,
  // meeting b again starts the text at b and gives "b -> c -> b". Using one prefab twice side by
  // side is fine, as its label is popped in between.
  for (std::size_t i = 0; i < prefabStack_.size(); ++i) {
    if (prefabStack_[i] != file.label) continue;
    std::string cycle;
    for (std::size_t k = i; k < prefabStack_.size(); ++k)
      cycle.append(prefabStack_[k]).append(" -> ");
    at_.Fail("prefab cycle: " + cycle + file.label);
  }
  at_.Pop();

  // The index the prefab's root is about to get. It holds because the first node added below is
  // that root, even when the file is itself an instance of another prefab.
  const auto root = static_cast<std::int32_t>(out_->nodes.size());
  prefabStack_.push_back(file.label);
  {
    LocationScope scope(at_);
    at_.file = &file.label;
    at_.partsBase = at_.parts.size();
    // "./" paths start at prefabRoot_. The outer value is put back before the overrides and
    // children are read, because those belong to the file holding the instance, not to the prefab.
    const std::int32_t outerRoot = prefabRoot_;
    prefabRoot_ = root;
    ParseEntry(file.object, parent, depth + 1, rootName);
    prefabRoot_ = outerRoot;
  }
  prefabStack_.pop_back();

  LocationScope scope(at_);
  at_.node = root;
  at_.component = nullptr;
  at_.partsBase = at_.parts.size();
  if (!bad.empty()) at_.Fail(bad);
  NodeDesc& n = out_->nodes[static_cast<std::size_t>(root)];
  ParseHeader(tag, active, transform, n);
  // Overrides run before the instance's own children exist, so their paths reach only the prefab's
  // parts, and a child added here cannot make such a path ambiguous.
  if (overrides.valid()) ApplyOverrides(overrides, root);
  if (children.valid()) ParseChildren(children, root, depth);
  return root;
}

// Applies the overrides in file order. Repeats are found by the text of the key, before the second
// value is applied.
void SceneParser::ApplyOverrides(JsonValue overrides, std::int32_t root) {
  at_.Push("overrides");
  if (!overrides.is_object())
    at_.Fail("expected an object of \"[Child/Path:]Type.field\": value, got " + overrides.Dump());
  std::vector<std::string_view> keys;
  for (JsonValue m : overrides) {
    at_.PushKey(m.key());
    for (std::string_view earlier : keys)
      if (earlier == m.key()) at_.Fail("this key is given twice");
    keys.push_back(m.key());
    ApplyOverride(m.key(), m, root);
    at_.Pop();
  }
  at_.Pop();
}

void SceneParser::ApplyOverride(std::string_view key, JsonValue value, std::int32_t root) {
  // The first colon splits the key: "Body/Door:Button.label" gives the path "Body/Door" and the
  // target "Button.label". Without a colon the path is empty and the target lies on the instance
  // root.
  const std::size_t colon = key.find(':');
  const std::string_view objectPath = colon == std::string_view::npos ? "" : key.substr(0, colon);
  const std::string_view target = colon == std::string_view::npos ? key : key.substr(colon + 1);
  std::int32_t node = root;
  if (!objectPath.empty()) {
    std::string why;
    node = Walk(root, objectPath, &why);
    if (node < 0) at_.Fail("no object " + Quoted(objectPath) + " in the prefab: " + why);
  }
  NodeDesc& n = out_->nodes[static_cast<std::size_t>(node)];
  if (target == "active") {
    n.active = read_.Bool(value);
    return;
  }
  // The first dot parts type from field, and neither side may be empty: "Button", ".label" and
  // "Button." all get the message below.
  const std::size_t dot = target.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == target.size())
    at_.Fail(
        "an override key is \"[Child/Path:]Type.field\", \"[Child/Path:]Type.enabled\" or "
        "\"[Child/Path:]active\"");
  const std::string_view typeName = target.substr(0, dot);
  const std::string_view fieldName = target.substr(dot + 1);
  ComponentDesc* comp = nullptr;
  // Stops at the first component with this exact type name; a second one of the same type on the
  // object cannot be overridden.
  for (std::uint32_t c = n.firstComponent; c < n.firstComponent + n.componentCount && !comp; ++c)
    if (out_->components[c].type->name == typeName) comp = &out_->components[c];
  if (!comp)
    at_.Fail("object " + at_.ObjectPath(node) + " has no " + std::string(typeName) + " component");
  // Fields are looked up first, so a type with a registered field called "enabled" has that field
  // set and not the component's flag.
  const FieldInfo* f = FindField(*comp->type, fieldName);
  if (!f && fieldName == "enabled") {
    const bool on = read_.Bool(value);
    if (!on && !IsBehaviour(*comp->type))
      at_.Fail(comp->type->name + " is not a behaviour: it has no enabled flag");
    comp->enabled = on;
    return;
  }
  if (!f)
    at_.Fail("unknown field " + Quoted(fieldName) + " on " + comp->type->name + " (it has " +
             NamesOf(comp->type->fields) + ")");
  // comp points into the component vector, which is fine as long as parsing a value adds no
  // component. The new value is read in full before the old one is touched.
  Value v = ParseFieldValue(value, *f);
  for (FieldValue& fv : comp->values) {
    if (fv.field != f) continue;
    // Needs the old value for its slot numbers, so it goes before the assignment. A path that the
    // override replaces then no longer has to exist.
    DropRefs(fv.value);
    fv.value = std::move(v);
    return;
  }
  comp->values.push_back({f, std::move(v)});
}

// ---------------------------------------------------------------------------------------------
// Values.

Value SceneParser::ParseFieldValue(JsonValue j, const FieldInfo& field) {
  // Parses the value and then applies the field's positive rule. It looks at a number or at each
  // element of a vector, so [1, 0, 2] is refused because of the 0; strings, arrays and references
  // are not tested and pass.
  Value v = ParseValue(j, *field.type);
  if (!field.positive) return v;
  bool fits = true;
  std::visit(
      [&fits](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_arithmetic_v<T>) {
          fits = x > 0;
        } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                             std::is_same_v<T, glm::vec4>) {
          fits = glm::all(glm::greaterThan(x, T(0)));
        }
      },
      v.data);
  if (!fits)
    at_.Fail(j.Dump() + " is out of range: " +
             (j.is_array() ? "each element must be greater than 0" : "it must be greater than 0"));
  return v;
}

// Reads one value as the registered type demands and calls itself for array elements and record
// members. The type decides what is acceptable, not the JSON, so a number given for a string field
// is an error and not converted.
Value SceneParser::ParseValue(JsonValue j, const FieldType& type) {
  switch (type.kind) {
    case FieldKind::Bool:
      return Make(read_.Bool(j));
    case FieldKind::Int:
      return Make(read_.Int(j));
    case FieldKind::Float:
      return Make(read_.Float(j));
    case FieldKind::Double:
      return Make(read_.Finite(j));
    case FieldKind::String:
      return Make(std::string(read_.String(j)));
    case FieldKind::Vec2:
      return Make(read_.Vec<2>(j));
    case FieldKind::Vec3:
      return Make(read_.Vec<3>(j));
    case FieldKind::Vec4:
      return Make(j.is_string() ? read_.Colour(j.str()) : read_.Vec<4>(j, true));
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      // Null gets a slot of its own but is never queued, so the slot keeps its default target,
      // which is an empty reference.
      if (j.is_null()) return Make(NewSlot());
      if (!j.is_string())
        at_.Fail("expected a path like \"/A/B\"" +
                 std::string(type.kind == FieldKind::ComponentRef ? " or \"/A/B:Type\"" : "") +
                 ", or null, got " + j.Dump());
      // SplitRef reports malformed text, an unknown type or one that does not fit right away;
      // whether the object exists is settled in ResolveRefs. The field type's address is kept
      // until then, so it must outlive the parse.
      return Make(AddRef(j.str(), &type, SplitRef(j.str(), &type)));
    }
    case FieldKind::Array: {
      if (!j.is_array()) at_.Fail("expected an array, got " + j.Dump());
      ArrayValue items;
      items.reserve(j.size());
      for (JsonValue e : j) {
        at_.PushIndex(items.size());
        items.push_back(ParseValue(e, *type.element));
        at_.Pop();
      }
      return Make(std::move(items));
    }
    case FieldKind::Bindings:
      return Make(ParseBindings(j));
    case FieldKind::Record: {
      if (!j.is_object()) at_.Fail("expected an object of fields, got " + j.Dump());
      RecordValue record;
      for (JsonValue member : j) {
        const std::string_view key = member.key();
        const RecordField* field = nullptr;
        for (const RecordField& f : *type.recordFields)
          if (f.name == key) field = &f;
        at_.Push(key);
        if (!field) {
          std::string known;
          for (const RecordField& f : *type.recordFields)
            known += (known.empty() ? "" : ", ") + f.name;
          at_.Fail("unknown field " + Quoted(key) + " (this record has " + known + ")");
        }
        // fields and values run in parallel: entry i of one belongs to entry i of the other.
        record.fields.push_back(field);
        record.values.push_back(ParseValue(member, *field->type));
        at_.Pop();
      }
      return Make(std::move(record));
    }
  }
  at_.Fail("this field has a kind the scene loader does not know");
}

// Reads each binding in a fixed order: the target names the component type, the type supplies the
// operation, and the operation decides what "arg" may be.
BindingsValue SceneParser::ParseBindings(JsonValue j) {
  if (!j.is_array())
    at_.Fail("expected an array of {\"target\": \"/Path:Type\", \"op\": \"Name\"}, got " +
             j.Dump());
  BindingsValue out;
  out.reserve(j.size());
  for (JsonValue b : j) {
    at_.PushIndex(out.size());
    if (!b.is_object())
      at_.Fail("a binding is an object {\"target\": \"/Path:Type\", \"op\": \"Name\"}, got " +
               b.Dump());
    JsonValue target, op, arg;
    if (std::string bad = JsonReader::SortMembers(
            b, {{"target", &target}, {"op", &op}, {"arg", &arg}}, "a binding");
        !bad.empty())
      at_.Fail(bad);
    at_.Push("target");
    if (!target.valid()) at_.Fail("missing: a binding names its target \"/Path:Type\"");
    const std::string_view text = read_.String(target);
    // There is no field to check against, hence the null. The type after the colon is compulsory
    // here, as the operation is looked up on it.
    const RefPath path = SplitRef(text, nullptr);
    if (!path.type)
      at_.Fail("a binding target names a component, \"/Path:Type\", got " + Quoted(text));
    BindingValue bv{AddRef(text, nullptr, path), nullptr, {}, false};
    at_.Pop();

    at_.Push("op");
    if (!op.valid()) at_.Fail("missing: a binding names its operation");
    const std::string_view opName = read_.String(op);
    bv.op = FindOp(*path.type, opName);
    if (!bv.op)
      at_.Fail("unknown operation " + Quoted(opName) + " on " + path.type->name + " (it has " +
               NamesOf(path.type->ops) + ")");
    at_.Pop();

    at_.Push("arg");
    if (bv.op->arg == ArgKind::None) {
      if (arg.valid()) at_.Fail(bv.op->name + " takes no argument");
    } else if (!arg.valid()) {
      bv.dynamic = true;  // the caller's value (a slider's) at call time
    } else {
      // The JSON type is tested before the value is read, so a mismatch is reported in terms of
      // the operation: 2.5 for an Int operation gives "takes a whole number, got 2.5".
      bool fits = false;
      switch (bv.op->arg) {
        case ArgKind::String:
          if ((fits = arg.is_string())) bv.arg = std::string(arg.str());
          break;
        case ArgKind::Int:
          if ((fits = JsonReader::IsWhole(arg))) bv.arg = read_.Int(arg);
          break;
        case ArgKind::Float:
          if ((fits = arg.is_number())) bv.arg = read_.Float(arg);
          break;
        case ArgKind::Bool:
          // Bool operations read their argument as an int.
          if ((fits = arg.is_boolean())) bv.arg = arg.boolean() ? 1 : 0;
          break;
        case ArgKind::None:
          break;
      }
      if (!fits) at_.Fail(bv.op->name + " takes " + ArgName(bv.op->arg) + ", got " + arg.Dump());
    }
    at_.Pop();
    out.push_back(std::move(bv));
    at_.Pop();
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// References.

SceneParser::RefPath SceneParser::SplitRef(std::string_view text, const FieldType* field) {
  // The colon is searched from the last slash on, so names higher up may contain one:
  // "/A:1/B:Button" splits into "/A:1/B" and "Button". A colon in the last name is taken as the
  // start of a type.
  const std::size_t slash = text.rfind('/');
  const std::size_t colon = text.find(':', slash == std::string_view::npos ? 0 : slash);
  const std::string_view object = text.substr(0, colon);
  RefPath out{-1, {}, nullptr};
  if (colon != std::string_view::npos) {
    const std::string_view typeName = text.substr(colon + 1);
    if (field && field->kind == FieldKind::ObjectRef)
      at_.Fail("this field takes an object, not a component: drop \":" + std::string(typeName) +
               "\" from " + Quoted(text));
    if (typeName.empty()) at_.Fail("no component type after ':' in " + Quoted(text));
    out.type = FindType(typeName);
    if (!out.type) at_.Fail("unknown component type " + Quoted(typeName) + " in " + Quoted(text));
    if (field && !Accepts(*field, *out.type))
      at_.Fail(Quoted(text) + ": a " + out.type->name + " does not fit this field, which takes " +
               TypeNameOf(*field));
  }
  // Relative forms start at the root of the current prefab instance. "./Arm/Hand" leaves
  // "Arm/Hand" to walk, while "." and "./" leave nothing and so mean the root itself.
  if (object == "." || object.starts_with("./")) {
    if (prefabRoot_ < 0)
      at_.Fail(Quoted(text) + ": paths starting with \"./\" work inside prefab files only");
    out.base = prefabRoot_;
    out.objectPath = object.size() > 2 ? object.substr(2) : std::string_view();
  } else if (object.starts_with("/")) {
    // base stays -1, which is also the parent of root nodes, so the walk begins among the scene's
    // roots. That holds inside a prefab file as well.
    out.objectPath = object.substr(1);
    if (out.objectPath.empty()) at_.Fail(Quoted(text) + " names no object");
  } else {
    at_.Fail(
        "a reference is a path from the scene root like \"/A/B\" (or \"./A\" inside a "
        "prefab), got " +
        Quoted(text));
  }
  return out;
}

// refs and dropped_ grow together, because both are indexed by slot number.
RefSlot SceneParser::NewSlot() {
  out_->refs.emplace_back();
  dropped_.push_back(false);
  return {static_cast<std::uint32_t>(out_->refs.size() - 1)};
}

RefSlot SceneParser::AddRef(std::string_view text, const FieldType* field, const RefPath& path) {
  const RefSlot slot = NewSlot();
  // The location is saved with the reference: when it is resolved, at_ has long moved on, and an
  // error must still name the field that holds the path.
  pending_.push_back({slot, path.base, path.objectPath, path.type, field, text, at_.Save()});
  return slot;
}

// Marks slots and does not erase them. A slot number is an index into refs, so removing an entry
// would shift the ones after it and break values that already hold them.
void SceneParser::DropRefs(const Value& value) {
  if (auto* r = std::get_if<RefSlot>(&value.data)) dropped_[r->index] = true;
  if (auto* a = std::get_if<ArrayValue>(&value.data))
    for (const Value& v : *a) DropRefs(v);
  if (auto* b = std::get_if<BindingsValue>(&value.data))
    for (const BindingValue& v : *b) dropped_[v.target.index] = true;
}

// Follows a path name by name from base, where -1 means the scene's roots. An empty path gives
// base itself. On failure it returns -1 and puts the reason in why, leaving the caller to add the
// context.
std::int32_t SceneParser::Walk(std::int32_t base, std::string_view path, std::string* why) const {
  std::int32_t cur = base;
  std::size_t start = 0;
  // For "Arm/Hand", 8 characters long, start goes 0, 4, 9 and the loop ends. The <= matters for
  // "Arm/": start reaches 4, equal to the size, and the empty last name is reported and not
  // ignored.
  while (start <= path.size() && !path.empty()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part.empty()) {
      *why = "it has an empty name between slashes";
      return -1;
    }
    auto it = children_.find(ChildKey{cur, part});
    if (it == children_.end()) {
      *why = cur < 0 ? "there is no root object " + Quoted(part)
                     : at_.ObjectPath(cur) + " has no child " + Quoted(part);
      return -1;
    }
    if (it->second == kAmbiguous) {
      *why = (cur < 0 ? std::string("more than one root object")
                      : "more than one child of " + at_.ObjectPath(cur)) +
             " is named " + Quoted(part) + ", so the path is ambiguous";
      return -1;
    }
    cur = it->second;
    start = end + 1;
  }
  return cur;
}

void SceneParser::ResolveRefs() {
  for (const PendingRef& p : pending_) {
    // The reference was replaced by an override, so its path is not looked up and cannot fail the
    // parse.
    if (dropped_[p.slot.index]) continue;
    std::string why;
    const std::int32_t node = Walk(p.base, p.objectPath, &why);
    if (node < 0) at_.FailAt(p.at, Quoted(p.text) + " names no object: " + why);
    const NodeDesc& n = out_->nodes[static_cast<std::size_t>(node)];
    RefTarget& target = out_->refs[p.slot.index];
    target.node = node;
    // An object reference is complete with the node; component stays -1.
    if (p.field && p.field->kind == FieldKind::ObjectRef) continue;
    for (std::uint32_t c = n.firstComponent; c < n.firstComponent + n.componentCount; ++c) {
      const TypeDesc& t = *out_->components[c].type;
      // A named type must match exactly, otherwise the first component that fits the field is
      // taken. p.field is null only for bindings, and those always carry a type, so it is not
      // dereferenced then.
      if (p.type ? &t == p.type : Accepts(*p.field, t)) {
        target.component = static_cast<std::int32_t>(c);
        break;
      }
    }
    if (target.component < 0) {
      at_.FailAt(p.at,
                 Quoted(p.text) + ": object " + at_.ObjectPath(node) + " has no " +
                     (p.type ? p.type->name + " component"
                             : "component that fits this field (" + TypeNameOf(*p.field) + ")"));
    }
  }
}

const TypeDesc* SceneParser::FindType(std::string_view name) {
  auto it = types_.find(name);
  // Names that are not registered are remembered as null too, so each name goes to the registry
  // once per parse.
  if (it == types_.end()) it = types_.emplace(name, TypeRegistry::Find(std::string(name))).first;
  return it->second;
}

const FieldInfo* SceneParser::FindField(const TypeDesc& type, std::string_view name) {
  for (const FieldInfo& f : type.fields)
    if (f.name == name) return &f;
  return nullptr;
}

const OpInfo* SceneParser::FindOp(const TypeDesc& type, std::string_view name) {
  for (const OpInfo& o : type.ops)
    if (o.name == name) return &o;
  return nullptr;
}

// Tells whether a component of this type may be put in the field. An exact match is answered at
// once; other answers are kept per pair of field and type address, so the field's own test runs
// once for each pair. A field without such a test accepts only its exact type.
bool SceneParser::Accepts(const FieldType& field, const TypeDesc& type) {
  if (type.type == field.refType) return true;
  auto [it, inserted] = accepts_.try_emplace({&field, &type}, false);
  if (inserted) it->second = field.acceptsType && field.acceptsType(type);
  return it->second;
}

bool SceneParser::IsBehaviour(const TypeDesc& type) {
  // Asks the same question as a reference field of type Ref<Behaviour> would, so types derived
  // from Behaviour are judged by one rule in both places.
  return Accepts(*detail::FieldTraits<Ref<Behaviour>>::Get(), type);
}

// Gives a type name for error messages. A field may refer to a type that has no registry entry,
// and then the readable C++ name is used, or the raw one if demangling fails.
std::string SceneParser::TypeNameOf(const FieldType& field) const {
  if (const TypeDesc* d = TypeRegistry::Find(field.refType)) return d->name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(field.refType.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : field.refType.name();
  // The demangler allocates its result with malloc, so it is released with free, after the copy
  // into name. Passing null after a failure is allowed.
  std::free(demangled);
  return name;
}

}  // namespace engine::scene_io
