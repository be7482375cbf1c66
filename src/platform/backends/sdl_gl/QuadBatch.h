#pragma once
// Batches screen-space quads (UI images, plain rects, text glyphs) into as few draws as the
// texture changes allow, in the order they are added (later on top). Coordinates are screen
// pixels with the origin at the bottom-left, as the UI lays out.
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
  // A textured quad, tinted (the texture's colour times color); uv of the bottom-left and
  // top-right corners.
  void Image(const UiBox& box, unsigned texture, glm::vec2 uvMin, glm::vec2 uvMax,
             const glm::vec4& color);
  // Glyphs of a font atlas in one colour.
  void Glyphs(const std::vector<FontAtlas::GlyphQuad>& glyphs, unsigned atlas,
              const glm::vec4& color);
  // Draws what is pending; the pass ends.
  void End();

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    float text;  // 1: the texture is a distance field
  };
  void Quad(const UiBox& box, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color, float text);
  void Switch(unsigned texture);
  void Flush();

  ShaderProgram program_;
  unsigned vao_ = 0, vbo_ = 0;
  std::size_t capacity_ = 0;
  std::vector<Vertex> vertices_;
  unsigned texture_ = 0;
};

}  // namespace engine::sdl_gl
