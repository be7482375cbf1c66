// Fuzz target: scene text -> the scene parser. Any text must give a parsed scene or one
// SceneLoadError; prefabs named in the text come from the real content folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/SceneFactory.h"
#include "platform/scene_io/SceneFileLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::SceneFileLoader loader(BUSGAME_SOURCE_DIR "/content");
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    loader.ParseText(text, "fuzz.json");
  } catch (const engine::SceneLoadError&) {
  }
  return 0;
}
