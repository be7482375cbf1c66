#pragma once
// Lays the 3D view's picture (a RenderTarget's colour) over the whole of a frame, the nearest
// texel for each pixel (or the four nearest blended, for a filtered target: the sky's picture):
// stretched when the view was drawn below the frame's resolution (the render scale), copied when
// it was drawn at it. The stretch draws one rectangle (two triangles) with a
// shader that only samples, without blending or depth: on a framebuffer without depth in the BGRA
// layout Mesa's software renderer takes its fast path for that, where a stretching blit of the
// framebuffers takes its general one (about twice the time). A copy of the same size is a blit,
// which that renderer does as a copy of memory.
#include <glm/glm.hpp>

#include "platform/backends/sdl_gl/RenderTarget.h"
#include "platform/backends/sdl_gl/ShaderProgram.h"

namespace engine::sdl_gl {

class ViewStretch {
 public:
  ViewStretch();
  ~ViewStretch();
  ViewStretch(const ViewStretch&) = delete;
  ViewStretch& operator=(const ViewStretch&) = delete;

  // Covers the framebuffer `target` of frameSize pixels with the view (bound on return, its
  // viewport the whole frame).
  void Draw(const RenderTarget& view, unsigned target, glm::ivec2 frameSize);

 private:
  ShaderProgram program_;
  unsigned vao_ = 0;  // no attributes: the corners come from the vertex index
};

}  // namespace engine::sdl_gl
