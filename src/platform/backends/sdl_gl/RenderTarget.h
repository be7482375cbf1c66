#pragma once
// An offscreen framebuffer that frames are drawn into: the 3D view (colour and depth), the whole
// frame when nothing is shown on a display (screenshots, tests, the benchmark; colour only), or a
// layer drawn to be drawn again later; resized on Bind. Its colour is a texture (nearest texels,
// no mipmaps) that can be drawn from; kColorAndDepth has a depth buffer beside it.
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
  unsigned texture() const { return color_; }
  glm::ivec2 size() const { return size_; }

 private:
  Attachments attachments_;
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace engine::sdl_gl
