#include "platform/scene_io/SceneFileLoader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/BindingList.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/scene_io/ParsedSceneFile.h"
#include "platform/scene_io/SceneParser.h"

namespace engine {
namespace {

using scene_io::ParsedSceneFile;
using scene_io::RefSlot;
using scene_io::SceneParser;
using scene_io::Value;

// The file's text, or nothing when there is no such file; other read failures throw.
std::optional<std::string> ReadFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneLoadError(path + ": cannot read the file");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes one parsed value into a field; references index the objects and components just made.
class FieldWriter {
 public:
  FieldWriter(const ParsedSceneFile& scene, const std::vector<Object*>& objects,
              const std::vector<Component*>& components)
      : scene_(scene), objects_(objects), components_(components) {}

  void Write(void* field, const FieldType& type, const Value& v) const {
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
        const auto& items = std::get<scene_io::ArrayValue>(v.data);
        type.resize(field, items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
          Write(type.at(field, i), *type.element, items[i]);
        break;
      }
      case FieldKind::Bindings: {
        auto& list = *static_cast<BindingList*>(field);
        list.Clear();
        for (const auto& b : std::get<scene_io::BindingsValue>(v.data))
          list.Add(
              {Ref<Component>(static_cast<Component*>(Target(b.target))), b.op, b.arg, b.dynamic});
        break;
      }
    }
  }

 private:
  Entity* Target(RefSlot slot) const {
    const scene_io::RefTarget& t = scene_.refs[slot.index];
    if (t.node < 0) return nullptr;
    if (t.component < 0) return objects_[static_cast<std::size_t>(t.node)];
    return components_[static_cast<std::size_t>(t.component)];
  }

  const ParsedSceneFile& scene_;
  const std::vector<Object*>& objects_;
  const std::vector<Component*>& components_;
};

}  // namespace

SceneFileLoader::SceneFileLoader(std::string contentDir) : contentDir_(std::move(contentDir)) {}

std::shared_ptr<const ParsedScene> SceneFileLoader::Parse(const std::string& name) {
  if (!SceneParser::IsSceneName(name))
    throw SceneLoadError("\"" + name + "\" is not a scene name (letters, digits and _ only)");
  // The engine reads the build order while it switches scenes; a broken one stops the load
  // here, before anything is torn down.
  BuildOrder();
  const std::string path = contentDir_ + "/scenes/" + name + ".json";
  std::optional<std::string> text = ReadFile(path);
  if (!text) throw SceneLoadError(path + ": there is no such scene file");
  return SceneParser(contentDir_, path).Parse(*text, &name);
}

std::shared_ptr<const ParsedScene> SceneFileLoader::ParseText(const std::string& text,
                                                              const std::string& fileLabel) {
  return SceneParser(contentDir_, fileLabel).Parse(text, nullptr);
}

std::vector<std::string> SceneFileLoader::BuildOrder() {
  const std::string path = contentDir_ + "/scenes/build.json";
  std::optional<std::string> text = ReadFile(path);
  if (!text) return {};
  const nlohmann::json doc = SceneParser::ReadJson(*text, path);
  const auto* scenes =
      doc.is_object() && doc.size() == 1 && doc.contains("scenes") ? &doc["scenes"] : nullptr;
  if (!scenes || !scenes->is_array())
    throw SceneLoadError(path + ": expected {\"scenes\": [\"Name\", ...]}");
  std::vector<std::string> order;
  for (const auto& s : *scenes) {
    if (!s.is_string() || !SceneParser::IsSceneName(s.get_ref<const std::string&>()))
      throw SceneLoadError(path + ": " + s.dump() +
                           " is not a scene name (letters, digits and _ only)");
    for (const auto& earlier : order)
      if (earlier == s.get_ref<const std::string&>())
        throw SceneLoadError(path + ": scene \"" + earlier + "\" is listed twice");
    order.push_back(s.get<std::string>());
  }
  return order;
}

void SceneFileLoader::Build(const ParsedScene& scene, Engine& engine) {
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
      Component& component = o.Attach(TypeRegistry::Create(*desc.type));
      // Inside the scene build this only records the flag; the wake-up comes after Build.
      if (!desc.enabled) static_cast<Behaviour&>(component).SetEnabled(false);
      components.push_back(&component);
    }
  }
  const FieldWriter writer(s, objects, components);
  for (std::size_t c = 0; c < s.components.size(); ++c)
    for (const auto& fv : s.components[c].values)
      writer.Write(fv.field->address(*components[c]), *fv.field->type, fv.value);
}

}  // namespace engine
