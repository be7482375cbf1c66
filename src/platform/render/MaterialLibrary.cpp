#include "platform/render/MaterialLibrary.h"

#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/BoundedRead.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFloat.h"
#include "platform/core/Log.h"
#include "platform/core/QuotedText.h"

namespace engine {
namespace {

struct Library {
  std::map<std::string, Material> materials;  // node-based: references stay valid
  std::string loadedDir;                      // content folder whose file was read
  bool loaded = false;
};

Library& library() {
  static Library l;
  return l;
}

// The content's materials file, once per content folder.
void LoadContentOnce() {
  Library& l = library();
  const Engine* e = Engine::CurrentOrNull();
  const std::string dir = e ? e->contentDir() : std::string();
  if (l.loaded && l.loadedDir == dir) return;
  l.loaded = true;
  l.loadedDir = dir;
  const std::string path = dir + "/materials.json";
  std::error_code ec;
  if (!dir.empty() && std::filesystem::exists(path, ec)) MaterialLibrary::LoadFile(path);
}

glm::vec4 ParseColor(const nlohmann::json& j) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      throw std::runtime_error("colour " + QuotedText(s) + " is not #rrggbb or #rrggbbaa");
    glm::vec4 c{1.0f};
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      std::size_t used = 0;
      const int v = std::stoi(s.substr(1 + i * 2, 2), &used, 16);
      if (used != 2) throw std::runtime_error("colour " + QuotedText(s) + " has a bad digit");
      c[static_cast<int>(i)] = static_cast<float>(v) / 255.0f;
    }
    return c;
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4)
    throw std::runtime_error("a colour is [r, g, b], [r, g, b, a] or \"#rrggbb\"");
  glm::vec4 c{1.0f};
  for (std::size_t i = 0; i < j.size(); ++i)
    c[static_cast<int>(i)] = JsonFloat(j[i], "a colour part");
  return c;
}

}  // namespace

Material& MaterialLibrary::Get(const std::string& name) {
  LoadContentOnce();
  auto [it, made] = library().materials.try_emplace(name);
  if (made) it->second.name = name;
  return it->second;
}

Material* MaterialLibrary::Find(const std::string& name) {
  LoadContentOnce();
  auto it = library().materials.find(name);
  return it == library().materials.end() ? nullptr : &it->second;
}

bool MaterialLibrary::LoadFile(const std::string& path) {
  const BoundedRead read = BoundedRead::File(path, BoundedRead::kContentLimit);
  if (!read.ok()) {
    Log::Error("error: materials: cannot read " + path + ": " + read.why);
    return false;
  }
  return LoadText(read.text, path);
}

bool MaterialLibrary::LoadText(const std::string& text, const std::string& fileLabel) {
  std::string current;
  try {
    const nlohmann::json doc = nlohmann::json::parse(text);
    if (!doc.is_object()) throw std::runtime_error("the file must be an object of materials");
    for (const auto& [name, def] : doc.items()) {
      current = name;
      if (!def.is_object()) throw std::runtime_error("a material must be an object");
      Material m;
      m.name = name;
      for (const auto& [key, value] : def.items()) {
        if (key == "shader")
          m.shader = value.get<std::string>();
        else if (key == "color")
          m.color = ParseColor(value);
        else if (key == "mainTexture")
          m.mainTexture = value.get<std::string>();
        else if (key == "floats")
          for (const auto& [property, f] : value.items())
            m.SetFloat(property, JsonFloat(f, "float " + QuotedText(property)));
        else
          throw std::runtime_error("unknown key " + QuotedText(key) +
                                   " (shader, color, mainTexture, floats)");
      }
      library().materials[name] = std::move(m);
    }
    return true;
  } catch (const std::exception& e) {
    Log::Error("error: materials: " + fileLabel +
               (current.empty() ? "" : ", " + QuotedText(current)) + ": " + MessageText(e.what()));
    return false;
  }
}

void MaterialLibrary::Clear() {
  library() = Library{};
}

}  // namespace engine
