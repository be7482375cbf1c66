#pragma once
// Draws a texture over the whole bound viewport, nearest pixels: the 3D view (drawn at the
// render scale into its own target) under the UI. One axis-aligned quad, opaque, no depth test:
// on a framebuffer without depth, Mesa's software renderer copies it as a blit.
#include "platform/backends/sdl_gl/ShaderProgram.h"

namespace engine::sdl_gl {

class ViewStretch {
 public:
  ViewStretch();
  ~ViewStretch();
  ViewStretch(const ViewStretch&) = delete;
  ViewStretch& operator=(const ViewStretch&) = delete;

  void Draw(unsigned texture);

 private:
  ShaderProgram program_;
  unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace engine::sdl_gl
