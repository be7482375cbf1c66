#pragma once
// The frame-time overlay (F3 toggles it): frames per second, the mean frame time and the
// slowest frame of the last kFrames, the 3D view's draw calls, meshes and lights, and the render
// scale, as a few lines of text on a dark box in the top-left corner, drawn over everything.
#include <array>

#include <glm/glm.hpp>

#include "platform/backends/sdl_gl/FontAtlas.h"
#include "platform/backends/sdl_gl/QuadBatch.h"

namespace engine::sdl_gl {

class FrameOverlay {
 public:
  static constexpr int kFrames = 60;

  struct Figures {
    int drawCalls = 0, meshes = 0, lights = 0;
    float renderScale = 1;
  };

  explicit FrameOverlay(FontAtlas& font) : font_(font) {}

  void Toggle() { shown_ = !shown_; }
  bool shown() const { return shown_; }
  // The time since the last frame (seconds), every frame, shown or not.
  void FrameTook(double seconds);
  void Draw(QuadBatch& batch, glm::ivec2 screen, const Figures& figures) const;

 private:
  FontAtlas& font_;
  bool shown_ = false;
  std::array<double, kFrames> times_{};
  int next_ = 0, count_ = 0;
};

}  // namespace engine::sdl_gl
