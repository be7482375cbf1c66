#pragma once
// Batches screen-space quads (plain rects, UI images, text glyphs) into as few draws as the
// changes of kind and texture allow, in the order they are added (later on top). Coordinates are
// screen pixels with the origin at the bottom-left, as the UI lays out. Each kind has its own
// small shader: the software renderer pays per pixel for every instruction a shader holds.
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

  // Starts a pass over a screen of this size (alpha blending, no depth).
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
  // Draws what is pending; the pass ends.
  void End();

 private:
  enum Kind { kPlain, kImage, kText, kKinds };
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  void Quad(const UiBox& box, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color);
  // A quad of any shape: corners counter-clockwise from the one with uvMin.
  void Quad(const glm::vec2 (&corners)[4], glm::vec2 uvMin, glm::vec2 uvMax,
            const glm::vec4& color);
  void Switch(Kind kind, unsigned texture);
  void Flush();

  ShaderProgram plain_, image_, text_;
  glm::mat4 projection_{1};
  unsigned vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  Kind kind_ = kPlain;
  unsigned texture_ = 0;
};

}  // namespace engine::sdl_gl
