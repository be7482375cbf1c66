#pragma once
// An offscreen framebuffer that frames are drawn into when nothing is shown on a display
// (screenshots, tests, the benchmark), or that a layer is drawn into to be drawn again later;
// resized on Bind. Its colour is a renderbuffer with a depth buffer beside it, or a texture
// without one (kColorTexture).
#include <glm/glm.hpp>

namespace engine::sdl_gl {

class RenderTarget {
 public:
  enum Attachments { kColorAndDepth, kColorTexture };

  explicit RenderTarget(Attachments attachments = kColorAndDepth) : attachments_(attachments) {}
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  void Bind(glm::ivec2 size);
  unsigned id() const { return framebuffer_; }
  // The colour texture (kColorTexture; nearest texels, no mipmaps).
  unsigned texture() const { return color_; }
  glm::ivec2 size() const { return size_; }

 private:
  Attachments attachments_;
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace engine::sdl_gl
