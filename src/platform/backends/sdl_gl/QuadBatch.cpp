/*
 * Records screen-space quads as six vertices and one key each, then draws them in runs that share
 * a key. The recording calls set key_ and go through Quad, which appends to vertices_ and keys_
 * together, so quad i owns vertices 6i to 6i + 5. Draw and Composite both end in Flush, which
 * picks the shader and uploads the vertices. Begin must come first, as it sets the projection and
 * screen size they use; End drops the recording and turns blending off, but depth testing and face
 * culling stay off.
 */
#include "platform/backends/sdl_gl/QuadBatch.h"

#include <cmath>

#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backends/sdl_gl/GlApi.h"

namespace engine::sdl_gl {
namespace {

// One vertex stage serves all four shaders; the plain one ignores the uv and the layer one ignores
// the colour, which is why zeros can be passed there.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* kPlainFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* kImageFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// A layer of the screen's size drawn over it texel for texel (its nearest texels, at the
// coordinates of the pixels' centres): the plain sampled texture that Mesa's software renderer
// copies and blends on its fast path.
const char* kLayerFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv); }
)";

// Distance field, 0.5 on the outline: four samples across the pixel, so strokes thinner than
// a pixel at small sizes fade instead of breaking up.
const char* kTextFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec2 dx = dFdx(vUv) * 0.25, dy = dFdy(vUv) * 0.25;
  float w = max(fwidth(texture(uTexture, vUv).r) * 0.5, 1e-4);
  float a = smoothstep(0.5 - w, 0.5 + w, texture(uTexture, vUv - dx - dy).r) +
            smoothstep(0.5 - w, 0.5 + w, texture(uTexture, vUv + dx - dy).r) +
            smoothstep(0.5 - w, 0.5 + w, texture(uTexture, vUv - dx + dy).r) +
            smoothstep(0.5 - w, 0.5 + w, texture(uTexture, vUv + dx + dy).r);
  fragColor = vec4(vColor.rgb, vColor.a * a * 0.25);
}
)";

}  // namespace

QuadBatch::QuadBatch()
    : plain_("ui plain", kVertex, kPlainFragment),
      image_("ui image", kVertex, kImageFragment),
      text_("ui text", kVertex, kTextFragment),
      layer_("ui layer", kVertex, kLayerFragment) {
  glGenVertexArrays(1, &vao_);
  // The attribute pointers below record whichever buffer is bound to GL_ARRAY_BUFFER, so the
  // buffer is bound before them and the vertex array keeps that link.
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
  glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::Begin(glm::ivec2 screen) {
  screen_ = screen;
  projection_ = glm::ortho(0.0f, static_cast<float>(screen.x), 0.0f, static_cast<float>(screen.y));
  vertices_.clear();
  keys_.clear();
}

void QuadBatch::Rect(const UiBox& box, const glm::vec4& color) {
  // Plain quads use texture 0, so rects and segments that follow one another share a key and merge
  // into one draw.
  key_ = {kPlain, 0};
  Quad(box, {0, 0}, {0, 0}, color);
}

void QuadBatch::Image(const UiBox& box, unsigned texture, glm::vec2 uvMin, glm::vec2 uvMax,
                      const glm::vec4& color) {
  key_ = {kImage, texture};
  Quad(box, uvMin, uvMax, color);
}

void QuadBatch::TurnedImage(const UiBox& box, float radians, unsigned texture,
                            const glm::vec4& color) {
  key_ = {kImage, texture};
  const glm::vec2 c = box.center(), h = box.size() * 0.5f;
  // The box's half-axes after turning: for a 40 by 20 box and a quarter turn x is (0, 20) and y is
  // (-10, 0), so the corner with uv (0, 0) lands at c + (10, -20).
  const glm::vec2 x = glm::vec2(std::cos(radians), std::sin(radians)) * h.x;
  const glm::vec2 y = glm::vec2(-std::sin(radians), std::cos(radians)) * h.y;
  Quad({c - x - y, c + x - y, c + x + y, c - x + y}, {0, 0}, {1, 1}, color);
}

void QuadBatch::Segment(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& color) {
  const glm::vec2 d = b - a;
  const float length = glm::length(d);
  // Coinciding ends give no direction, and the division by length below needs one.
  if (length <= 0.0f) return;
  key_ = {kPlain, 0};
  // From (0, 0) to (10, 0) with width 4, side is (0, 2), so the band runs from y = -2 to y = 2.
  const glm::vec2 side = glm::vec2(-d.y, d.x) / length * (width * 0.5f);
  Quad({a - side, b - side, b + side, a + side}, {0, 0}, {0, 0}, color);
}

void QuadBatch::Glyphs(const std::vector<FontAtlas::GlyphQuad>& glyphs, unsigned atlas,
                       const glm::vec4& color) {
  key_ = {kText, atlas};
  for (const FontAtlas::GlyphQuad& g : glyphs) Quad(g.box, g.uvMin, g.uvMax, color);
}

void QuadBatch::Quad(const UiBox& b, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color) {
  Quad({b.min, {b.max.x, b.min.y}, b.max, {b.min.x, b.max.y}}, uvMin, uvMax, color);
}

void QuadBatch::Quad(const glm::vec2 (&p)[4], glm::vec2 uvMin, glm::vec2 uvMax,
                     const glm::vec4& color) {
  // An invisible quad leaves no vertices and no key, so quads() can be lower than the number of
  // quads asked for.
  if (color.a <= 0.0f) return;
  const Vertex v00{p[0], uvMin, color};
  const Vertex v10{p[1], {uvMax.x, uvMin.y}, color};
  const Vertex v11{p[2], uvMax, color};
  const Vertex v01{p[3], {uvMin.x, uvMax.y}, color};
  vertices_.insert(vertices_.end(), {v00, v10, v11, v00, v11, v01});
  keys_.push_back(key_);
}

void QuadBatch::Draw(std::size_t first, std::size_t last) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha is blended with source factor one so the target collects coverage: half-transparent red
  // over a target cleared to zero leaves red 0.5 and alpha 0.5, the premultiplied form that
  // Composite expects of a layer.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // One draw per run of quads with the same key.
  while (first < last) {
    // Only neighbours merge, as order decides what lies on top: keys A A B A take three draws.
    std::size_t end = first + 1;
    while (end < last && keys_[end] == keys_[first]) ++end;
    Flush(keys_[first], &vertices_[first * kQuadVertices], (end - first) * kQuadVertices);
    first = end;
  }
}

void QuadBatch::Composite(const std::vector<UiBox>& fetched, unsigned layer) {
  if (fetched.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // A separate list, so the quads recorded for the pass stay intact.
  composite_.clear();
  // With box edges on whole pixels, pixel 100 of a screen 800 wide samples at 100.5 / 800, the
  // centre of texel 100.
  const glm::vec2 toUv = 1.0f / glm::vec2(screen_);
  for (const UiBox& b : fetched) {
    const glm::vec2 lo = b.min, hi = b.max;
    const Vertex v00{lo, lo * toUv, {}}, v10{{hi.x, lo.y}, glm::vec2(hi.x, lo.y) * toUv, {}},
        v11{hi, hi * toUv, {}}, v01{{lo.x, hi.y}, glm::vec2(lo.x, hi.y) * toUv, {}};
    composite_.insert(composite_.end(), {v00, v10, v11, v00, v11, v01});
  }
  // The layer's colours already carry their alpha, so the source factor is one; multiplying again
  // would darken translucent parts.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Flush({kLayer, layer}, composite_.data(), composite_.size());
  // The layer is drawn into again later: it stays bound to no texture unit meanwhile.
  glBindTexture(GL_TEXTURE_2D, 0);
}

// The upload copies the vertices, so the caller's list may change as soon as this returns.
void QuadBatch::Flush(Key key, const Vertex* first, std::size_t count) {
  ShaderProgram& program = key.kind == kPlain   ? plain_
                           : key.kind == kImage ? image_
                           : key.kind == kText  ? text_
                                                : layer_;
  program.Use();
  program.Set("uProjection", projection_);
  if (key.kind != kPlain) {
    program.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, key.texture);
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // New storage for every flush: rewriting the storage an earlier draw reads would make the
  // driver wait for that draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)), first,
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  glBindVertexArray(0);
}

void QuadBatch::End() {
  glDisable(GL_BLEND);
  vertices_.clear();
  keys_.clear();
}

}  // namespace engine::sdl_gl
