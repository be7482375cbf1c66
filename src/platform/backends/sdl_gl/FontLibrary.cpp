/*
 * Hands out font atlases by name, baking the default at construction and each other font when Get
 * first meets it.
 */
#include "platform/backends/sdl_gl/FontLibrary.h"

#include <stdexcept>

#include "platform/core/Log.h"

namespace engine::sdl_gl {

FontLibrary::FontLibrary(std::string fontDir)
    : dir_(std::move(fontDir)), default_(std::make_unique<FontAtlas>(kDefaultFont)) {}

FontAtlas& FontLibrary::Get(const std::string& name) {
  if (name.empty()) return *default_;
  auto it = fonts_.find(name);
  if (it == fonts_.end()) {
    std::unique_ptr<FontAtlas> font;
    try {
      font = std::make_unique<FontAtlas>(dir_ + "/" + name);
    } catch (const std::exception& e) {
      Log::Warning(std::string(e.what()) + ": texts in font '" + name + "' use the default font");
    }
    // A failed font is stored as null, so its file is tried and warned about once. Later calls
    // find the entry and return the default.
    it = fonts_.emplace(name, std::move(font)).first;
  }
  return it->second ? *it->second : *default_;
}

}  // namespace engine::sdl_gl
