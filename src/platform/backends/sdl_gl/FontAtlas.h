#pragma once
// A TrueType font baked once into a texture of signed-distance glyphs (stb_truetype), so one
// atlas draws sharp text at any size. Covers ASCII, Latin-1 and a few symbols (quotes, dashes,
// bullet, ellipsis, euro, arrows); other characters draw as '?'.
//
// Layout works in screen pixels with y up: text wraps at word boundaries to the box's width,
// keeps its own line breaks, and shows as many lines as fit the box's height (at least one),
// aligned by one of Text's nine alignment names.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/UiBox.h"

namespace engine::sdl_gl {

class FontAtlas {
 public:
  struct GlyphQuad {
    UiBox box;  // screen pixels
    glm::vec2 uvMin, uvMax;
  };

  // Throws std::runtime_error when the font file can't be read.
  explicit FontAtlas(const std::string& ttfPath);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  unsigned texture() const { return texture_; }
  std::vector<GlyphQuad> Layout(std::string_view utf8, float pixelSize, const UiBox& box,
                                std::string_view alignment) const;
  float LineHeight(float pixelSize) const;
  float Width(std::string_view utf8, float pixelSize) const;

 private:
  struct Glyph {
    float advance = 0;    // base pixels
    glm::vec2 offset{0};  // bitmap top-left from the pen, base pixels, y down
    glm::vec2 size{0};    // bitmap size, base pixels
    glm::vec2 uvMin{0}, uvMax{0};
  };
  struct Line {
    std::vector<char32_t> chars;
    float width = 0;  // base pixels
  };

  const Glyph& GlyphFor(char32_t c) const;
  float Kern(char32_t a, char32_t b) const;
  float Advance(const std::vector<char32_t>& chars) const;
  std::vector<Line> Wrap(const std::vector<char32_t>& text, float maxWidth) const;

  struct Font;
  std::unique_ptr<Font> font_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // base pixels
  unsigned texture_ = 0;
};

}  // namespace engine::sdl_gl
