#pragma once
// MaterialLibrary: the game's materials by name, shared across scenes for the whole run (a
// paint set in the menu is still on the material in the gameplay scene). Scene fields that hold
// a material hold its name; game code reaches it with MaterialLibrary::Get(name).
//
// The materials are defined in <content>/materials.json, read on first use:
//   { "Night": { "shader": "Skybox", "color": [0.1, 0.1, 0.2, 1], "mainTexture": "night.png",
//                "floats": { "_Exposure": 0.8 } },
//     "BusBody": { "color": "#ffcc00" } }
// A name the file doesn't define gets a plain white "Standard" material on first use.
#include <string>

#include "platform/render/Material.h"

namespace engine {

class MaterialLibrary {
 public:
  // The material of that name, made on first use.
  static Material& Get(const std::string& name);
  // The material if it exists, else nullptr.
  static Material* Find(const std::string& name);
  // Reads a materials file into the library (replacing materials of the same name). An
  // unreadable or malformed file is an error line; what was read before the fault stays.
  static bool LoadFile(const std::string& path);
  // Reads a materials document given as text; fileLabel names it in error lines.
  static bool LoadText(const std::string& text, const std::string& fileLabel);
  // Forgets every material (a new engine).
  static void Clear();
};

}  // namespace engine
