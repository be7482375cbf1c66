/*
 * Creates the GL objects of an offscreen target on the first Bind and gives them new storage
 * whenever the requested size changes. Each Bind that returns normally leaves the main framebuffer
 * bound; the viewport is left to the caller.
 */
#include "platform/backends/sdl_gl/RenderTarget.h"

#include <stdexcept>

#include "platform/backends/sdl_gl/GlApi.h"

namespace engine::sdl_gl {

RenderTarget::~RenderTarget() {
  // Zero means Bind never ran, so there is nothing to delete and no GL call is made.
  if (!framebuffer_) return;
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (colorOnly_) glDeleteFramebuffers(1, &colorOnly_);
  glDeleteTextures(1, &color_);
  glDeleteFramebuffers(1, &framebuffer_);
}

void RenderTarget::Bind(glm::ivec2 size) {
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &color_);
    if (withDepth_) {
      glGenRenderbuffers(1, &depth_);
      glGenFramebuffers(1, &colorOnly_);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // Same size: the attachments and the picture in them are kept. A change from 640x480 to 800x600
  // goes on and leaves the contents undefined until drawn.
  if (size == size_) return;
  size_ = size;
  // Unsized RGBA given as BGRA bytes: Mesa then stores BGRA, the layout its software
  // renderer's fast paths for copies and 2D work on (a sized GL_RGBA8 is stored RGBA).
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  const GLint filter = filtered_ ? GL_LINEAR : GL_NEAREST;
  // Only level 0 exists, and GL's default minifying filter expects mipmaps: without this the
  // texture would be incomplete when sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  if (withDepth_) {
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, colorOnly_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw std::runtime_error("the offscreen framebuffer is incomplete");
    // Back from the colour-only framebuffer, so that the check below and the caller's drawing use
    // the one with depth.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the offscreen framebuffer is incomplete");
}

}  // namespace engine::sdl_gl
