#pragma once
// ParsedSceneCache: scene files parsed once per process. Every level restart loads the gameplay
// scene again; with the cache it is rebuilt from memory instead of parsed anew. An entry keeps
// the texts of the scene file and of every prefab file its parse read, and serves only while
// each of those files still reads the same, so a changed file is parsed again. Reading and
// comparing the files costs a small part of parsing them. Thread-safe: asynchronous loads
// parse on a worker thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneFactory.h"

namespace engine::scene_io {

class ParsedSceneCache {
 public:
  // The scene parsed from this file when it read `text` and its prefabs read as they do now.
  static std::shared_ptr<const ParsedScene> Find(const std::string& path, const std::string& text);
  // Keeps a parse: the scene file's path and text and the paths of the prefab files it read.
  static void Store(const std::string& path, std::string text,
                    const std::vector<std::string>& prefabPaths,
                    std::shared_ptr<const ParsedScene> parsed);
};

}  // namespace engine::scene_io
