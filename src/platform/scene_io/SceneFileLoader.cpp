/*
 * Connects scene files on disk to live engine objects in two stages. The first reads a scene's
 * text, makes sure the build order can be read too, and hands the text to a SceneParser unless the
 * cache already holds a parse of it. The second walks the flat parse result and creates objects,
 * then components, then field values in the engine. The loader itself keeps nothing but the
 * content folder, so the parse result carries everything from one stage to the other.
 */
#include "platform/scene_io/SceneFileLoader.h"

#include "platform/core/Behaviour.h"
#include "platform/core/BoundedRead.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/QuotedText.h"
#include "platform/scene_io/FieldWriter.h"
#include "platform/scene_io/JsonDoc.h"
#include "platform/scene_io/JsonValue.h"
#include "platform/scene_io/ParsedSceneCache.h"
#include "platform/scene_io/ParsedSceneFile.h"
#include "platform/scene_io/SceneParser.h"

namespace engine {

using scene_io::ParsedSceneCache;
using scene_io::ParsedSceneFile;
using scene_io::SceneParser;

SceneFileLoader::SceneFileLoader(std::string contentDir) : contentDir_(std::move(contentDir)) {}

std::shared_ptr<const ParsedScene> SceneFileLoader::Parse(const std::string& name) {
  // Checked before the path is put together: a name with dots or slashes, such as "../Menu", would
  // otherwise point outside the scenes folder.
  if (!SceneParser::IsSceneName(name))
    throw SceneLoadError(QuotedText(name) + " is not a scene name (letters, digits and _ only)");
  // The engine reads the build order while it switches scenes; a broken one stops the load
  // here, before anything is torn down.
  BuildOrder();
  const std::string path = contentDir_ + "/scenes/" + name + ".json";
  BoundedRead read = BoundedRead::File(path, BoundedRead::kContentLimit);
  if (read.status == BoundedRead::Status::Missing)
    throw SceneLoadError(path + ": there is no such scene file");
  if (!read.ok()) throw SceneLoadError(path + ": " + read.why);
  return ParseCached(path, name, std::move(read.text));
}

// A scene loaded before (a level restart) is rebuilt from its earlier parse while its files
// read the same.
std::shared_ptr<const ParsedScene> SceneFileLoader::ParseCached(const std::string& path,
                                                                const std::string& name,
                                                                std::string text) {
  if (auto parsed = ParsedSceneCache::Find(path, text)) return parsed;
  SceneParser parser(contentDir_, path);
  std::shared_ptr<const ParsedScene> parsed = parser.Parse(text, &name);
  // Reached only when the parse did not throw, so a broken file leaves no cache entry and is
  // parsed again on the next try. The text can be given away here because the parser has finished
  // with it.
  ParsedSceneCache::Store(path, std::move(text), parser.prefabFiles(), parsed);
  return parsed;
}

std::shared_ptr<const ParsedScene> SceneFileLoader::ParseText(const std::string& text,
                                                              const std::string& fileLabel) {
  // The null name means the scene may call itself anything valid, as there is no file name to
  // match. The cache is not used on this path.
  return SceneParser(contentDir_, fileLabel).Parse(text, nullptr);
}

std::vector<std::string> SceneFileLoader::BuildOrder() {
  const std::string path = contentDir_ + "/scenes/build.json";
  const BoundedRead read = BoundedRead::File(path, BoundedRead::kSettingsLimit);
  if (read.status == BoundedRead::Status::Missing) return {};
  if (!read.ok()) throw SceneLoadError(path + ": " + read.why);
  const scene_io::JsonDoc doc = scene_io::JsonDoc::Parse(read.text, path);
  const scene_io::JsonValue top = doc.root();
  const scene_io::JsonValue scenes = top.Find("scenes");
  // The size check rejects any other key beside "scenes", in line with the strictness of the scene
  // files.
  if (!scenes.valid() || top.size() != 1 || !scenes.is_array())
    throw SceneLoadError(path + ": expected {\"scenes\": [\"Name\", ...]}");
  std::vector<std::string> order;
  for (scene_io::JsonValue s : scenes) {
    if (!s.is_string() || !SceneParser::IsSceneName(s.str()))
      throw SceneLoadError(path + ": " + s.Dump() +
                           " is not a scene name (letters, digits and _ only)");
    for (const auto& earlier : order)
      if (earlier == s.str())
        throw SceneLoadError(path + ": scene " + QuotedText(earlier) + " is listed twice");
    order.emplace_back(s.str());
  }
  return order;
}

void SceneFileLoader::Build(const ParsedScene& scene, Engine& engine) {
  // A result made by another factory is refused here, before any object has been created.
  const auto* parsed = dynamic_cast<const ParsedSceneFile*>(&scene);
  if (!parsed)
    throw SceneLoadError("scene " + scene.name + " was not parsed by the scene-file loader");
  const ParsedSceneFile& s = *parsed;
  // Every object and component first, then the field values: references may point forward.
  std::vector<Object*> objects;
  objects.reserve(s.nodes.size());
  std::vector<Component*> components;
  components.reserve(s.components.size());
  for (const auto& node : s.nodes) {
    // A parent always comes before its children in s.nodes, so its live object is already in the
    // list at the parent's index.
    Object& o = engine.CreateObject(
        node.name, node.parent < 0 ? nullptr : objects[static_cast<std::size_t>(node.parent)]);
    objects.push_back(&o);
    if (node.tag != "Untagged") o.SetTag(node.tag);
    if (!node.active) o.SetActive(false);
    Transform& t = o.transform();
    t.localPosition = node.position;
    t.localRotation = node.rotation;
    t.localScale = node.scale;
    for (std::uint32_t c = node.firstComponent; c < node.firstComponent + node.componentCount;
         ++c) {
      const scene_io::ComponentDesc& desc = s.components[c];
      // The cast to Behaviour below is unchecked; it holds because the parser refuses "enabled":
      // false on a type that is not a behaviour.
      Component& component = o.Attach(TypeRegistry::Create(*desc.type));
      // Inside the scene build this only records the flag; the wake-up comes after Build.
      if (!desc.enabled) static_cast<Behaviour&>(component).SetEnabled(false);
      // Nodes own consecutive component ranges in node order, so this list lines up index by index
      // with s.components. The field loop below and component references both depend on that.
      components.push_back(&component);
    }
  }
  const scene_io::FieldWriter writer(s, objects, components);
  for (std::size_t c = 0; c < s.components.size(); ++c)
    for (const auto& fv : s.components[c].values)
      writer.Write(fv.field->address(*components[c]), *fv.field->type, fv.value);
}

}  // namespace engine
