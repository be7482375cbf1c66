// Every texture and sound clip that the content names exists: the scenes, prefabs, materials
// and animations are read as they stand on disk, and each value of a field that names a texture
// (a sprite, a main texture, a paint list) or a clip (a clip, a music track) must be a file
// under content/textures or content/audio. A missing file only logs a line at run time (and
// draws a white box or stays silent), so this is where it fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const fs::path kContent = fs::path(BUSGAME_SOURCE_DIR) / "content";

// Field names whose strings name textures, and those whose strings name clips.
const std::set<std::string> kTextureFields = {"sprite", "mainTexture", "Buses_Tex", "Chaires_tex"};
const std::set<std::string> kClipFields = {"clip", "tracks"};

struct Named {
  std::string file, field, value;
};

// Collects the strings under the given field names anywhere in a document (arrays included).
void Collect(const json& j, const std::string& field, const std::string& file,
             std::vector<Named>& textures, std::vector<Named>& clips) {
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) Collect(value, key, file, textures, clips);
  } else if (j.is_array()) {
    for (const json& v : j) Collect(v, field, file, textures, clips);
  } else if (j.is_string() && !j.get<std::string>().empty()) {
    if (kTextureFields.count(field)) textures.push_back({file, field, j.get<std::string>()});
    if (kClipFields.count(field)) clips.push_back({file, field, j.get<std::string>()});
  }
}

// A clip is named by its file stem ("horn") or its file name ("horn.wav").
fs::path ClipFile(const std::string& name) {
  return kContent / "audio" / (fs::path(name).has_extension() ? name : name + ".wav");
}

TEST(ContentFiles, EveryTextureAndClipNamedByTheContentExists) {
  std::vector<Named> textures, clips;
  int documents = 0;
  for (const char* folder : {"scenes", "prefabs", "anim"}) {
    for (const auto& entry : fs::directory_iterator(kContent / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      Collect(json::parse(in), "", fs::relative(entry.path(), kContent).string(), textures, clips);
      ++documents;
    }
  }
  std::ifstream materials(kContent / "materials.json");
  Collect(json::parse(materials), "", "materials.json", textures, clips);
  ASSERT_GT(documents, 0);
  ASSERT_FALSE(textures.empty());
  ASSERT_FALSE(clips.empty());

  for (const Named& t : textures)
    EXPECT_TRUE(fs::is_regular_file(kContent / "textures" / t.value))
        << t.file << ": " << t.field << " names texture '" << t.value
        << "', which is not in content/textures";
  for (const Named& c : clips)
    EXPECT_TRUE(fs::is_regular_file(ClipFile(c.value)))
        << c.file << ": " << c.field << " names clip '" << c.value
        << "', which is not in content/audio";
}

}  // namespace
