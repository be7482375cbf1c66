/*
 * Bakes a font's glyphs into one GL texture and turns strings into textured quads. The constructor
 * does the costly work in order: distance fields on several threads, packing into rows, then the
 * upload, which needs a current GL context. After that the object is only read. Layout decodes
 * UTF-8, wraps it in base pixels (the baking size) and scales the result to the requested size, so
 * one set of metrics serves each text size.
 */
#include "platform/backends/sdl_gl/FontAtlas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include <stb_truetype.h>

#include "platform/backends/sdl_gl/GlApi.h"

namespace engine::sdl_gl {
namespace {

constexpr float kBase = 48.0f;        // glyphs are baked at this pixel height
constexpr int kPadding = 6;           // distance field reach around each glyph, pixels
constexpr unsigned char kEdge = 128;  // the outline's value in the field
constexpr int kAtlasWidth = 1024;

std::vector<char32_t> Charset() {
  std::vector<char32_t> set;
  for (char32_t c = 32; c < 127; ++c) set.push_back(c);
  for (char32_t c = 160; c < 256; ++c) set.push_back(c);
  for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190,
                     0x2191, 0x2192, 0x2193})
    set.push_back(c);
  return set;
}

// Malformed input never fails: a byte that cannot start or complete a character becomes '?', and
// decoding resumes at the byte after it.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot lead.
    const int extra = b < 0x80         ? 0
                      : (b >> 5) == 6  ? 1
                      : (b >> 4) == 14 ? 2
                      : (b >> 3) == 30 ? 3
                                       : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
      out.push_back(U'?');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2, so E2 gives 2, then
    // 0x82, then 0x20AC, the euro sign.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      ok = ok && (cont >> 6) == 2;
      c = (c << 6) | (cont & 0x3F);
    }
    out.push_back(ok ? c : U'?');
    // After a bad sequence only the lead byte is skipped, so a valid character right behind it is
    // not swallowed.
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

}  // namespace

// info keeps pointers into data, so the bytes must stay unchanged for as long as glyph metrics or
// kerning are asked for.
struct FontAtlas::Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float scale = 1;  // font units -> base pixels
};

FontAtlas::FontAtlas(const std::string& ttfPath) : font_(std::make_unique<Font>()) {
  std::ifstream in(ttfPath, std::ios::binary);
  font_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (font_->data.empty() || !stbtt_InitFont(&font_->info, font_->data.data(),
                                             stbtt_GetFontOffsetForIndex(font_->data.data(), 0)))
    throw std::runtime_error("font " + ttfPath + " cannot be read");
  stbtt_fontinfo& info = font_->info;
  // This scale makes ascent minus descent equal kBase. Descent is negative, below the baseline.
  font_->scale = stbtt_ScaleForPixelHeight(&info, kBase);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * font_->scale;
  descent_ = static_cast<float>(descent) * font_->scale;
  lineGap_ = static_cast<float>(gap) * font_->scale;

  // The distance fields, each glyph's on its own (the most of the atlas's cost), shared out
  // among threads: the font data is only read.
  struct Field {
    char32_t c;
    unsigned char* sdf = nullptr;
    int w = 0, h = 0, xoff = 0, yoff = 0;
  };
  std::vector<Field> fields;
  // Characters the font lacks get no entry and later fall back to '?'; the space is kept
  // regardless.
  for (char32_t c : Charset())
    if (c == U' ' || stbtt_FindGlyphIndex(&info, static_cast<int>(c))) fields.push_back({c});
  std::atomic<std::size_t> next{0};
  // The atomic counter hands each index to one thread, and a thread writes only the entry it drew,
  // so no lock is needed. The vector must not grow while this runs.
  const auto bake = [&] {
    for (std::size_t i = next++; i < fields.size(); i = next++) {
      Field& f = fields[i];
      // One pixel of distance changes the value by 128 / 6, about 21.3, so the field reaches 0 six
      // pixels outside the outline, where the padding ends.
      f.sdf =
          stbtt_GetCodepointSDF(&info, font_->scale, static_cast<int>(f.c), kPadding, kEdge,
                                static_cast<float>(kEdge) / kPadding, &f.w, &f.h, &f.xoff, &f.yoff);
    }
  };
  {
    // At most four helpers join the calling thread; an unknown core count (0) gives none, and the
    // caller bakes everything. The jthreads join at the end of this block, so the fields are
    // complete before packing starts.
    std::vector<std::jthread> helpers(std::min(std::thread::hardware_concurrency(), 8u) / 2);
    for (std::jthread& t : helpers) t = std::jthread(bake);
    bake();
  }

  // Shelf packing, rows from the top of the atlas.
  struct Baked {
    char32_t c;
    unsigned char* sdf;
    int w, h, x = 0, y = 0;
  };
  std::vector<Baked> baked;
  int x = 0, y = 0, rowHeight = 0;
  for (const Field& f : fields) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(f.c), &advance, &bearing);
    Glyph g;
    g.advance = static_cast<float>(advance) * font_->scale;
    g.offset = {static_cast<float>(f.xoff), static_cast<float>(f.yoff)};
    g.size = {static_cast<float>(f.w), static_cast<float>(f.h)};
    // Stored before the blank test, so a space still advances the pen although it has no bitmap.
    glyphs_[f.c] = g;
    if (!f.sdf) continue;  // blank glyph (space)
    // A glyph that would cross the right edge starts a new row: at x = 1000, a width of 30 ends at
    // 1030, past 1024. The one-texel gaps keep linear filtering from picking up a neighbour.
    if (x + f.w > kAtlasWidth) {
      x = 0;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    baked.push_back({f.c, f.sdf, f.w, f.h, x, y});
    x += f.w + 1;
    rowHeight = std::max(rowHeight, f.h);
  }
  // Doubles until the last row fits: rows ending at 300 give a height of 512.
  int height = 64;
  while (height < y + rowHeight) height *= 2;
  std::vector<unsigned char> atlas(static_cast<std::size_t>(kAtlasWidth * height), 0);
  // A second pass, because the v coordinates depend on the final height. Row 0 is the atlas's top,
  // so v grows downwards within a glyph.
  for (const Baked& b : baked) {
    for (int row = 0; row < b.h; ++row)
      std::copy_n(b.sdf + row * b.w, b.w, atlas.begin() + (b.y + row) * kAtlasWidth + b.x);
    stbtt_FreeSDF(b.sdf, nullptr);
    Glyph& g = glyphs_[b.c];
    g.uvMin = {static_cast<float>(b.x) / kAtlasWidth, static_cast<float>(b.y) / height};
    g.uvMax = {static_cast<float>(b.x + b.w) / kAtlasWidth, static_cast<float>(b.y + b.h) / height};
  }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Rows of one-byte texels lie without padding. This is context-wide state and stays set after
  // the constructor.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasWidth, height, 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

FontAtlas::~FontAtlas() {
  glDeleteTextures(1, &texture_);
}

// The fallback must itself be in the font, as at throws when '?' has no entry.
const FontAtlas::Glyph& FontAtlas::GlyphFor(char32_t c) const {
  auto it = glyphs_.find(c);
  return it != glyphs_.end() ? it->second : glyphs_.at(U'?');
}

float FontAtlas::Kern(char32_t a, char32_t b) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(a),
                                                          static_cast<int>(b))) *
         font_->scale;
}

// Kerning applies between neighbours only, so the last character adds just its advance.
float FontAtlas::Advance(const std::vector<char32_t>& chars) const {
  float w = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    w += GlyphFor(chars[i]).advance;
    if (i + 1 < chars.size()) w += Kern(chars[i], chars[i + 1]);
  }
  return w;
}

// Subtracting the negative descent adds it. With a gap of 6 base pixels, size 24 gives (48 + 6) *
// 24 / 48 = 27.
float FontAtlas::LineHeight(float pixelSize) const {
  return (ascent_ - descent_ + lineGap_) * pixelSize / kBase;
}

// Measures a single line: nothing wraps, and a line break would count as wide as '?'.
float FontAtlas::Width(std::string_view utf8, float pixelSize) const {
  return Advance(DecodeUtf8(utf8)) * pixelSize / kBase;
}

// Fills lines greedily; maxWidth is in base pixels. Runs of spaces shrink to one and those at a
// line's ends vanish. A word wider than maxWidth gets a line to itself and sticks out. Empty text
// still yields one empty line, which Layout relies on when it subtracts one from the line count.
std::vector<FontAtlas::Line> FontAtlas::Wrap(const std::vector<char32_t>& text,
                                             float maxWidth) const {
  std::vector<Line> lines;
  Line line;
  std::vector<char32_t> word;
  auto flushWord = [&] {
    if (word.empty()) return;
    std::vector<char32_t> joined = line.chars;
    if (!joined.empty()) joined.push_back(U' ');
    joined.insert(joined.end(), word.begin(), word.end());
    // The joined line is measured anew, so kerning around the space is included.
    const float w = Advance(joined);
    if (!line.chars.empty() && w > maxWidth) {
      lines.push_back(line);
      line = {word, Advance(word)};
    } else {
      line = {joined, w};
    }
    word.clear();
  };
  for (char32_t c : text) {
    if (c == U'\n') {
      flushWord();
      // Pushed even when empty, which keeps blank lines in the text.
      lines.push_back(line);
      line = {};
    } else if (c == U' ') {
      flushWord();
    } else if (c != U'\r') {
      word.push_back(c);
    }
  }
  flushWord();
  lines.push_back(line);
  return lines;
}

std::vector<FontAtlas::GlyphQuad> FontAtlas::Layout(std::string_view utf8, float pixelSize,
                                                    const UiBox& box,
                                                    std::string_view alignment) const {
  std::vector<GlyphQuad> quads;
  // Also guards the divisions by s and lineHeight below.
  if (pixelSize <= 0) return quads;
  const float s = pixelSize / kBase;
  const glm::vec2 size = box.size();
  std::vector<Line> lines = Wrap(DecodeUtf8(utf8), size.x / s);
  const float lineHeight = LineHeight(pixelSize);
  // The small tolerance keeps a line that rounding would lose: a box three lines tall may compute
  // as 2.9999.
  const auto fit =
      static_cast<std::size_t>(std::max(1.0f, std::floor(size.y / lineHeight + 1e-3f)));
  if (lines.size() > fit) lines.resize(fit);

  // One of the nine names, else UpperLeft.
  static constexpr std::string_view kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                "LowerLeft",  "LowerCenter",  "LowerRight"};
  const auto* named = std::find(std::begin(kNames), std::end(kNames), alignment);
  // The quotient by 3 picks the row and the remainder the column: "MiddleRight" is 5, giving row 1
  // and column 2.
  const auto index = named == std::end(kNames) ? 0 : named - std::begin(kNames);
  const bool upper = index / 3 == 0, lower = index / 3 == 2;
  const bool center = index % 3 == 1, right = index % 3 == 2;
  // Line steps between baselines plus one bare glyph height, so no gap counts after the last line.
  const float blockHeight =
      static_cast<float>(lines.size() - 1) * lineHeight + (ascent_ - descent_) * s;
  float top = box.max.y;
  if (lower)
    top = box.min.y + blockHeight;
  else if (!upper)
    top = box.center().y + blockHeight * 0.5f;

  float baseline = top - ascent_ * s;
  for (const Line& line : lines) {
    const float width = line.width * s;
    float pen = box.min.x;
    if (center)
      pen = box.center().x - width * 0.5f;
    else if (right)
      pen = box.max.x - width;
    for (std::size_t i = 0; i < line.chars.size(); ++i) {
      const Glyph& g = GlyphFor(line.chars[i]);
      if (g.size.x > 0) {
        // Offsets run downwards while the screen runs up, hence the minus: a negative y offset
        // lifts the glyph's top above the baseline.
        const glm::vec2 topLeft{pen + g.offset.x * s, baseline - g.offset.y * s};
        GlyphQuad q;
        q.box.min = {topLeft.x, topLeft.y - g.size.y * s};
        q.box.max = {topLeft.x + g.size.x * s, topLeft.y};
        q.uvMin = {g.uvMin.x, g.uvMax.y};  // bottom-left of the glyph in the atlas
        q.uvMax = {g.uvMax.x, g.uvMin.y};
        quads.push_back(q);
      }
      // Must advance just as Advance does, or centred and right-aligned lines would miss their
      // place.
      pen += g.advance * s;
      if (i + 1 < line.chars.size()) pen += Kern(line.chars[i], line.chars[i + 1]) * s;
    }
    baseline -= lineHeight;
  }
  return quads;
}

}  // namespace engine::sdl_gl
