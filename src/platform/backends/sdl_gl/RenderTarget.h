#pragma once
// An offscreen framebuffer that frames are drawn into: the 3D view (colour and depth), the whole
// frame when nothing is shown on a display (screenshots, tests, the benchmark; colour only), the
// UI's cached layer (colour only), the sky's small picture (colour only, filtered). Resized on
// Bind. The colour is a texture, so it can be drawn from (ViewStretch, UiCache, SkyRenderer):
// by the nearest texel, or filtered (blended between the four nearest).
//
// A target with depth also has a second framebuffer of its colour alone (colorOnlyId): Mesa's
// software renderer takes its fast paths only where no depth buffer is bound, so what needs no
// depth (the sky behind the scene) draws there.
#include <glm/glm.hpp>

namespace engine::sdl_gl {

class RenderTarget {
 public:
  explicit RenderTarget(bool depth, bool filtered = false)
      : withDepth_(depth), filtered_(filtered) {}
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  void Bind(glm::ivec2 size);
  unsigned id() const { return framebuffer_; }
  // The same colour without the depth (a target without depth: id()).
  unsigned colorOnlyId() const { return colorOnly_ ? colorOnly_ : framebuffer_; }
  unsigned colorTexture() const { return color_; }
  // The size of the last Bind.
  glm::ivec2 size() const { return size_; }

 private:
  bool withDepth_, filtered_;
  unsigned framebuffer_ = 0, colorOnly_ = 0, color_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace engine::sdl_gl
