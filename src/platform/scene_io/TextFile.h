#pragma once
// Reads a whole file at once (scene, prefab and build files).
#include <string>

namespace engine::scene_io {

enum class TextFileStatus { Read, Missing, Unreadable };

TextFileStatus ReadTextFile(const std::string& path, std::string& text);

}  // namespace engine::scene_io
