#include "platform/backends/sdl_gl/RenderTarget.h"

#include <stdexcept>

#include "platform/backends/sdl_gl/GlApi.h"

namespace engine::sdl_gl {

RenderTarget::~RenderTarget() {
  if (!framebuffer_) return;
  if (attachments_ == kColorTexture) {
    glDeleteTextures(1, &color_);
  } else {
    glDeleteRenderbuffers(1, &depth_);
    glDeleteRenderbuffers(1, &color_);
  }
  glDeleteFramebuffers(1, &framebuffer_);
}

void RenderTarget::Bind(glm::ivec2 size) {
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    if (attachments_ == kColorTexture) {
      glGenTextures(1, &color_);
    } else {
      glGenRenderbuffers(1, &color_);
      glGenRenderbuffers(1, &depth_);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  if (size == size_) return;
  size_ = size;
  if (attachments_ == kColorTexture) {
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  } else {
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the offscreen framebuffer is incomplete");
}

}  // namespace engine::sdl_gl
