#pragma once
// An offscreen framebuffer that frames are drawn into: the 3D view (colour and depth), the whole
// frame when nothing is shown on a display (screenshots, tests, the benchmark; colour only), the
// UI's cached layer (colour only). Resized on Bind. The colour is a texture, so it can be drawn
// from (ViewStretch, UiCache).
#include <glm/glm.hpp>

namespace engine::sdl_gl {

class RenderTarget {
 public:
  explicit RenderTarget(bool depth) : withDepth_(depth) {}
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  void Bind(glm::ivec2 size);
  unsigned id() const { return framebuffer_; }
  unsigned colorTexture() const { return color_; }
  // The size of the last Bind.
  glm::ivec2 size() const { return size_; }

 private:
  bool withDepth_;
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace engine::sdl_gl
