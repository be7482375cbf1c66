#pragma once
// An offscreen framebuffer (colour and depth) that frames are drawn into when nothing is shown
// on a display (screenshots, tests, the benchmark); resized to the frame on Bind.
#include <glm/glm.hpp>

namespace engine::sdl_gl {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  void Bind(glm::ivec2 size);
  unsigned id() const { return framebuffer_; }

 private:
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace engine::sdl_gl
