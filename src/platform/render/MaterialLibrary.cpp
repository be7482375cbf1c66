/*
 * Keeps one process-wide map of materials and fills it from the content folder's materials.json.
 * Get and Find first call LoadContentOnce, which goes through LoadFile to LoadText; those two
 * write to the map directly and do not call back into Get. LoadText parses into a temporary map
 * and moves the result over only when the whole document was accepted, so a fault partway adds
 * nothing from that document. Clear puts the state back to not loaded, so the next lookup looks
 * for the file again.
 */
#include "platform/render/MaterialLibrary.h"

#include <filesystem>
#include <map>

#include "platform/core/BoundedRead.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/QuotedText.h"
#include "platform/scene_io/JsonDoc.h"
#include "platform/scene_io/JsonPlace.h"
#include "platform/scene_io/JsonReader.h"
#include "platform/scene_io/JsonValue.h"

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
  static const std::string kNoFolder;
  const Engine* e = Engine::CurrentOrNull();
  const std::string& dir = e ? e->contentDir() : kNoFolder;  // no copy: asked at every Get
  // With no engine the folder is "", so nothing is read; once an engine names a folder the two
  // differ and its file is read then.
  if (l.loaded && l.loadedDir == dir) return;
  // Marked before the read, so a missing or broken file is tried once and not at every Get.
  l.loaded = true;
  l.loadedDir = dir;
  const std::string path = dir + "/materials.json";
  std::error_code ec;
  if (!dir.empty() && std::filesystem::exists(path, ec)) MaterialLibrary::LoadFile(path);
}

// "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a].
glm::vec4 ReadColour(scene_io::JsonReader& read, scene_io::JsonValue j) {
  if (j.is_string()) return read.Colour(j.str());
  if (j.is_array() && j.size() == 3) return glm::vec4(read.Vec<3>(j), 1.0f);
  return read.Vec<4>(j, true);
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
  using scene_io::JsonValue;
  try {
    const scene_io::JsonDoc doc = scene_io::JsonDoc::Parse(text, fileLabel);
    scene_io::JsonPlace at(fileLabel);
    scene_io::JsonReader read(at);
    read.Object(doc.root(), "an object of materials {\"Name\": {...}}");
    std::map<std::string, Material> loaded;
    for (JsonValue def : doc.root()) {
      read.At(def.key(), [&] {
        JsonValue shader, color, mainTexture, floats;
        read.Members(def,
                     {{"shader", &shader},
                      {"color", &color},
                      {"mainTexture", &mainTexture},
                      {"floats", &floats}},
                     "a material");
        auto [it, added] = loaded.try_emplace(std::string(def.key()));
        if (!added) read.Fail("this material is given twice");
        Material& m = it->second;
        m.name = def.key();
        if (shader.valid()) m.shader = read.At("shader", [&] { return read.String(shader); });
        if (color.valid()) m.color = read.At("color", [&] { return ReadColour(read, color); });
        if (mainTexture.valid())
          m.mainTexture = read.At("mainTexture", [&] { return read.String(mainTexture); });
        // Leaves this material's lambda only; the loop goes on to the next one.
        if (!floats.valid()) return;
        read.At("floats", [&] {
          read.Object(floats, "an object of named floats {\"_Name\": 1.0}");
          for (JsonValue f : floats)
            m.SetFloat(std::string(f.key()), read.At(f.key(), [&] { return read.Float(f); }));
        });
      });
    }
    // Assigns into an existing entry, so references from Get stay valid and show the new look. The
    // whole material is replaced: floats set at run time but absent from the document are gone.
    for (auto& [name, m] : loaded) library().materials[name] = std::move(m);
    return true;
  } catch (const std::exception& e) {
    Log::Error("error: materials: " + MessageText(e.what()));
    return false;
  }
}

// Destroys the materials, so a reference or pointer kept from Get or Find must not be used
// afterwards.
void MaterialLibrary::Clear() {
  library() = Library{};
}

}  // namespace engine
