#pragma once
// Keeps the part of the UI that stays the same drawn in a texture, so a frame whose UI looks as
// the last frames' did costs one copy of the pixels the UI covers, instead of every panel, button
// and glyph again (the software renderer pays for each pixel of each layer, and text pays most:
// five texture samples a pixel).
//
// Each frame it compares the quads the frame recorded (QuadBatch) with the last frame's, in draw
// order. The leading quads that stayed the same over three frames in a row are drawn once into
// the texture, over transparency with the same blending, which leaves premultiplied colours. While
// a frame begins with those quads, they are drawn from the cache: the 16-pixel cells of the screen
// that they reach are copied from the texture, blended over the frame (a plain sampled texture,
// one texel a pixel, which Mesa's software renderer copies and blends on its fast path, cheaper
// than filling the rects again). The quads after the cached ones are
// drawn as usual. A change anywhere makes the quads from there on draw directly (a needle that
// turns every frame keeps the panel below it cached; what lies over the needle draws each frame),
// and once the new look has held, the texture is drawn again. Quads never draw out of order, so
// the picture is the one drawing all of them gives, within a rounding step of 8-bit colour.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backends/sdl_gl/QuadBatch.h"
#include "platform/backends/sdl_gl/RenderTarget.h"
#include "platform/ui/UiBox.h"

namespace engine::sdl_gl {

class UiCache {
 public:
  struct Stats {
    std::size_t quads = 0;      // the frame's quads
    std::size_t fromCache = 0;  // of which copied from the texture
    bool redrawn = false;       // the texture was drawn again this frame
  };

  // Draws the batch's recorded quads over the framebuffer `target` (bound again on return).
  void Draw(QuadBatch& batch, unsigned target);
  const Stats& stats() const { return stats_; }

 private:
  struct Quads {
    std::vector<QuadBatch::Vertex> vertices;
    std::vector<QuadBatch::Key> keys;
    void Assign(const QuadBatch& batch, std::size_t count);
  };
  // How many leading quads the batch has in common with these.
  static std::size_t Common(const QuadBatch& batch, const Quads& quads);
  // The cells of the screen's grid that the cached quads reach, merged into boxes (pixels).
  static std::vector<UiBox> Boxes(const std::vector<bool>& grid, glm::ivec2 cells,
                                  glm::ivec2 screen);
  // Draws the batch's first `count` quads into the texture and finds the cells they cover.
  void Redraw(QuadBatch& batch, std::size_t count, unsigned target);

  static constexpr int kCell = 16;  // pixels: the grid the copy covers
  RenderTarget layer_{false};
  glm::ivec2 layerSize_{0};
  Quads cached_;                          // what the texture holds
  bool holds_ = false;                    // the texture was drawn for the screen size in force
  std::vector<UiBox> fetched_;            // the cells copied from the texture, merged into boxes
  glm::ivec2 drawnMin_{0}, drawnMax_{0};  // pixels of the texture that may not be transparent
  Quads last_;                            // the last frame's quads
  std::size_t lastStable_ = 0;            // the quads it had in common with the frame before
  Stats stats_;
};

}  // namespace engine::sdl_gl
