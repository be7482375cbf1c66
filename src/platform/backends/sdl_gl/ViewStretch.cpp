/*
 * Puts the view's colour over the target by a blit when the sizes match, and otherwise by sampling
 * it in a shader on two triangles. Either way the target ends up bound with a full viewport, ready
 * for whatever is drawn next.
 */
#include "platform/backends/sdl_gl/ViewStretch.h"

#include "platform/backends/sdl_gl/GlApi.h"

namespace engine::sdl_gl {
namespace {

// The rectangle's six corners from the vertex index: the frame's corners in clip space, and
// the texture's.
const char* kVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  const vec2 corners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1),
                                  vec2(0, 1));
  vUv = corners[gl_VertexID];
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uView;
out vec4 fragColor;
void main() { fragColor = texture(uView, vUv); }
)";

}  // namespace

ViewStretch::ViewStretch() : program_("view stretch", kVertex, kFragment) {
  // A core profile context refuses to draw without a vertex array bound, even when no attributes
  // are read.
  glGenVertexArrays(1, &vao_);
}

ViewStretch::~ViewStretch() {
  glDeleteVertexArrays(1, &vao_);
}

void ViewStretch::Draw(const RenderTarget& view, unsigned target, glm::ivec2 frameSize) {
  if (view.size() == frameSize) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, view.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, frameSize.x, frameSize.y, 0, 0, frameSize.x, frameSize.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // Binds both the read and draw points, which the blit had left on different framebuffers.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, frameSize.x, frameSize.y);
  if (view.size() == frameSize) return;
  // These states are not restored, so later drawing must set what it needs.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  program_.Use();
  program_.Set("uView", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, view.colorTexture());
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine::sdl_gl
