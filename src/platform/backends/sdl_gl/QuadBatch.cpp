#include "platform/backends/sdl_gl/QuadBatch.h"

#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backends/sdl_gl/GlApi.h"

namespace engine::sdl_gl {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aText;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out float vText;
void main() {
  vUv = aUv;
  vColor = aColor;
  vText = aText;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vText;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (vText > 0.5) {
    // Distance field, 0.5 on the outline: four samples across the pixel, so strokes thinner
    // than a pixel at small sizes fade instead of breaking up.
    vec2 dx = dFdx(vUv) * 0.25, dy = dFdy(vUv) * 0.25;
    float w = max(fwidth(t.r) * 0.5, 1e-4);
    float a = 0.0;
    for (int i = 0; i < 4; ++i) {
      vec2 o = (i == 0) ? -dx - dy : (i == 1) ? dx - dy : (i == 2) ? -dx + dy : dx + dy;
      a += smoothstep(0.5 - w, 0.5 + w, texture(uTexture, vUv + o).r);
    }
    fragColor = vec4(vColor.rgb, vColor.a * a * 0.25);
  } else {
    fragColor = t * vColor;
  }
}
)";

}  // namespace

QuadBatch::QuadBatch() : program_("ui", kVertex, kFragment) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, text)));
  glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::Begin(glm::ivec2 screen) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  program_.Set("uProjection",
               glm::ortho(0.0f, static_cast<float>(screen.x), 0.0f, static_cast<float>(screen.y)));
  program_.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  texture_ = 0;
  vertices_.clear();
}

void QuadBatch::Image(const UiBox& box, unsigned texture, glm::vec2 uvMin, glm::vec2 uvMax,
                      const glm::vec4& color) {
  Switch(texture);
  Quad(box, uvMin, uvMax, color, 0.0f);
}

void QuadBatch::Glyphs(const std::vector<FontAtlas::GlyphQuad>& glyphs, unsigned atlas,
                       const glm::vec4& color) {
  if (glyphs.empty()) return;
  Switch(atlas);
  for (const FontAtlas::GlyphQuad& g : glyphs) Quad(g.box, g.uvMin, g.uvMax, color, 1.0f);
}

void QuadBatch::Quad(const UiBox& b, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                     float text) {
  if (color.a <= 0.0f) return;
  const Vertex v00{b.min, uvMin, color, text};
  const Vertex v10{{b.max.x, b.min.y}, {uvMax.x, uvMin.y}, color, text};
  const Vertex v11{b.max, uvMax, color, text};
  const Vertex v01{{b.min.x, b.max.y}, {uvMin.x, uvMax.y}, color, text};
  vertices_.insert(vertices_.end(), {v00, v10, v11, v00, v11, v01});
}

void QuadBatch::Switch(unsigned texture) {
  if (texture == texture_) return;
  Flush();
  texture_ = texture;
}

void QuadBatch::Flush() {
  if (vertices_.empty()) return;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (vertices_.size() > capacity_) {
    capacity_ = vertices_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                  vertices_.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  vertices_.clear();
}

void QuadBatch::End() {
  Flush();
  glDisable(GL_BLEND);
}

}  // namespace engine::sdl_gl
