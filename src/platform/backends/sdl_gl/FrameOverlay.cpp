/*
 * Keeps the latest frame times in a ring and, while shown, draws their mean and maximum with the
 * caller's figures. FrameTook feeds the ring and Draw only reads it, so toggling the overlay loses
 * no history.
 */
#include "platform/backends/sdl_gl/FrameOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine::sdl_gl {

void FrameOverlay::FrameTook(double seconds) {
  times_[static_cast<std::size_t>(next_)] = seconds;
  // After slot 59 the index returns to 0 and the oldest time is overwritten.
  next_ = (next_ + 1) % kFrames;
  count_ = std::min(count_ + 1, kFrames);
}

void FrameOverlay::Draw(QuadBatch& batch, glm::ivec2 screen, const Figures& f) const {
  if (!shown_) return;
  double sum = 0, worst = 0;
  for (int i = 0; i < count_; ++i) {
    sum += times_[static_cast<std::size_t>(i)];
    worst = std::max(worst, times_[static_cast<std::size_t>(i)]);
  }
  // Before the first frame there is nothing to divide by, and the text shows 0 fps.
  const double mean = count_ ? sum / count_ : 0;
  char text[256];
  std::snprintf(text, sizeof text,
                "%.0f fps\n%.1f ms per frame (slowest %.1f)\n%d draw calls, %d meshes\n%d "
                "lights\nrender scale %d %%",
                mean > 0 ? 1.0 / mean : 0.0, mean * 1000, worst * 1000, f.drawCalls, f.meshes,
                f.lights, static_cast<int>(std::lround(f.renderScale * 100)));
  const float px = std::max(14.0f, static_cast<float>(screen.y) / 40);
  // Five lines, matching the format string, plus half a text height of margin on each side.
  const glm::vec2 size(px * 17, font_.LineHeight(px) * 5 + px);
  const glm::vec2 topLeft(px * 0.5f, static_cast<float>(screen.y) - px * 0.5f);
  const UiBox box{{topLeft.x, topLeft.y - size.y}, {topLeft.x + size.x, topLeft.y}};
  batch.Rect(box, {0, 0, 0, 0.65f});
  const UiBox inner{box.min + px * 0.5f, box.max - px * 0.5f};
  batch.Glyphs(font_.Layout(text, px, inner, "UpperLeft"), font_.texture(), {0.6f, 1, 0.6f, 1});
}

}  // namespace engine::sdl_gl
