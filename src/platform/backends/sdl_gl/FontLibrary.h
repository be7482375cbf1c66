#pragma once
// The fonts Texts name: "" is the default (DejaVu Sans from the system fonts), anything else a
// file under the content's fonts folder, baked on first use. A font file that can't be read is
// one warning line; its texts then use the default font.
#include <map>
#include <memory>
#include <string>

#include "platform/backends/sdl_gl/FontAtlas.h"

namespace engine::sdl_gl {

class FontLibrary {
 public:
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // Throws std::runtime_error when the default font can't be read.
  explicit FontLibrary(std::string fontDir);

  FontAtlas& Default() { return *default_; }
  FontAtlas& Get(const std::string& name);

 private:
  std::string dir_;
  std::unique_ptr<FontAtlas> default_;
  std::map<std::string, std::unique_ptr<FontAtlas>> fonts_;  // null: unreadable, use default
};

}  // namespace engine::sdl_gl
