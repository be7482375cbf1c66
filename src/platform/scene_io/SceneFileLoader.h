#pragma once
// The scene-file loader: JSON scene files -> live objects, through the type registry.
//
// A scene is `<contentDir>/scenes/<name>.json`; the build order is `<contentDir>/scenes/build.json`
// (`{"scenes": ["Menu_Manager", "Bus_GameScene"]}`; no file: an empty order). Parse reads and
// checks everything (syntax, types, fields, operations, value types, references, prefabs) and
// throws SceneLoadError with one message naming the file, the object path and the field; Build
// then cannot fail. Parse touches files and the (read-only) type registry only, so the engine may
// run it on a worker thread.
//
// The file:
//   { "scene": "Name",                      same as the file name; letters, digits, _
//     "objects": [ object, ... ] }          roots, in order; children follow depth first
//   object:
//   { "name": "PausePanel",                 required
//     "tag": "Untagged", "active": true,    defaults shown
//     "transform": { "position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z] },
//     "components": [ { "type": "Button", "enabled": true, "fields": { "name": value, ... } } ],
//     "children": [ object, ... ] }
//   Unknown keys and keys given twice are errors, so a slip in the file cannot pass unnoticed.
//
// Field values, by the registered field's type:
//   bool true/false; int a whole number; float/double any number; string "text";
//   vec2/vec3/vec4 [x, y(, z(, w))]; a vec4 also takes a colour "#rrggbb" or "#rrggbbaa";
//   Ref<Object> "/Root/Child"; Ref<SomeComponent> "/Root/Child:Type" (the object's first
//   component registered as Type, which must fit the field) or "/Root/Child" (its first
//   component that fits); null leaves a reference empty; SceneArray<T> a JSON array of T;
//   BindingList [ { "target": "/Path:Type", "op": "Name", "arg": value }, ... ] where the op is
//   registered on Type and "arg" has the op's argument type. An op that takes an argument but
//   gets no "arg" is bound dynamically: it receives the caller's value (a slider's).
//   References may point forward. A path that passes two siblings of the same name is an error
//   (it would be ambiguous); duplicate names nobody refers to are fine.
//
// Prefabs: an entry
//   { "prefab": "prefabs/passenger.json", "name": "P1", "tag": ..., "active": ...,
//     "transform": { ... }, "overrides": { key: value, ... }, "children": [ object, ... ] }
// places the object held in that file (relative to the content folder; bare or as
// {"object": {...}}). The instance's name, tag, active flag and the transform keys it gives
// replace the prefab root's; "children" are added after the prefab's own. Override keys:
//   "Type.field"              a field of the prefab root's first component registered as Type
//   "Child/Sub:Type.field"    the same on a descendant, by path below the root
//   "[Child/Sub:]Type.enabled"   the component's enabled flag
//   "[Child/Sub:]active"          the object's active flag
// Prefabs may use prefabs (the outer instance's name and overrides win); a cycle is an error.
// Inside a prefab file, a reference starting with "./" (or "." alone, or ".:Type") is relative
// to that prefab's instance root, so a prefab can point at its own parts wherever it is placed;
// elsewhere "./" is an error. An override's value is read in the file that holds it, so "./" in
// a scene file's override is an error too; absolute paths work everywhere.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneFactory.h"

namespace engine {

class SceneFileLoader : public SceneFactory {
 public:
  explicit SceneFileLoader(std::string contentDir);

  std::shared_ptr<const ParsedScene> Parse(const std::string& name) override;
  void Build(const ParsedScene& scene, Engine& engine) override;
  // Throws SceneLoadError when build.json is unreadable or malformed.
  std::vector<std::string> BuildOrder() override;

  // Parses scene JSON given as text (tests, tools); fileLabel names it in error messages.
  std::shared_ptr<const ParsedScene> ParseText(const std::string& text,
                                               const std::string& fileLabel);

  const std::string& contentDir() const { return contentDir_; }

 private:
  std::shared_ptr<const ParsedScene> ParseCached(const std::string& path, const std::string& name,
                                                 std::string text);

  std::string contentDir_;
};

}  // namespace engine
