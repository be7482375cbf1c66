#pragma once
// Batches screen-space quads (plain rects, UI images, text glyphs) into as few draws as the
// changes of kind and texture allow, in the order they are added (later on top). Coordinates are
// screen pixels with the origin at the bottom-left, as the UI lays out. Each kind has its own
// small shader: the software renderer pays per pixel for every instruction a shader holds.
//
// A pass records its quads first (Begin, then Rect, Image, ...) and draws them when asked
// (Draw, a range of them or all), so a cache can compare one frame's quads with another's and
// draw part of them elsewhere (UiCache).
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backends/sdl_gl/FontAtlas.h"
#include "platform/backends/sdl_gl/ShaderProgram.h"
#include "platform/ui/UiBox.h"

namespace engine::sdl_gl {

class QuadBatch {
 public:
  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // What decides how a quad draws besides its vertices: its kind and texture.
  enum Kind { kPlain, kImage, kText, kLayer };
  struct Key {
    Kind kind = kPlain;
    unsigned texture = 0;
    bool operator==(const Key&) const = default;
  };
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  static constexpr std::size_t kQuadVertices = 6;

  // Starts a pass over a screen of this size: no quads recorded yet.
  void Begin(glm::ivec2 screen);
  void Rect(const UiBox& box, const glm::vec4& color);
  // A textured quad, tinted (the texture's colour times color); uv of the bottom-left and
  // top-right corners.
  void Image(const UiBox& box, unsigned texture, glm::vec2 uvMin, glm::vec2 uvMax,
             const glm::vec4& color);
  // The same, turned counter-clockwise by `radians` about the box's centre.
  void TurnedImage(const UiBox& box, float radians, unsigned texture, const glm::vec4& color);
  // A plain straight band from a to b, `width` pixels across.
  void Segment(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& color);
  // Glyphs of a font atlas in one colour.
  void Glyphs(const std::vector<FontAtlas::GlyphQuad>& glyphs, unsigned atlas,
              const glm::vec4& color);

  glm::ivec2 screen() const { return screen_; }
  // The quads recorded since Begin: kQuadVertices vertices each, and one key each.
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<Key>& keys() const { return keys_; }
  std::size_t quads() const { return keys_.size(); }

  // Draws the recorded quads [first, last) into the bound framebuffer (alpha blending, no depth).
  void Draw(std::size_t first, std::size_t last);
  void Draw() { Draw(0, quads()); }
  // Draws a cached layer over the bound framebuffer: the texels of a texture of the screen's size
  // that lie in the boxes (whole pixels), one to one; the texture holds premultiplied colours
  // (kLayer).
  void Composite(const std::vector<UiBox>& fetched, unsigned layer);
  // The pass ends: the blend state is restored, the recorded quads are forgotten.
  void End();

 private:
  void Quad(const UiBox& box, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color);
  // A quad of any shape: corners counter-clockwise from the one with uvMin.
  void Quad(const glm::vec2 (&corners)[4], glm::vec2 uvMin, glm::vec2 uvMax,
            const glm::vec4& color);
  // Draws count vertices from first in one call.
  void Flush(Key key, const Vertex* first, std::size_t count);

  ShaderProgram plain_, image_, text_, layer_;
  glm::ivec2 screen_{1};
  glm::mat4 projection_{1};
  unsigned vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Key> keys_;
  Key key_;  // the key of the quads being added
  std::vector<Vertex> composite_;
};

}  // namespace engine::sdl_gl
