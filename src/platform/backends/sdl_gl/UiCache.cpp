/*
 * Compares the quads of a frame with those of the frame before and with those held in a texture,
 * then draws the matching front part from the texture and the rest directly. Draw makes the
 * choice, Common counts the matching quads, Redraw refills the texture, and Boxes turns the
 * covered cells into the rectangles that Draw copies. The saved quads, the texture's size and the
 * drawn bounds carry over between frames and must change together with the texture.
 */
#include "platform/backends/sdl_gl/UiCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/backends/sdl_gl/GlApi.h"

namespace engine::sdl_gl {

// count must not exceed the batch's quads, or the copied ranges run past its vectors.
void UiCache::Quads::Assign(const QuadBatch& batch, std::size_t count) {
  vertices.assign(
      batch.vertices().begin(),
      batch.vertices().begin() + static_cast<std::ptrdiff_t>(count * QuadBatch::kQuadVertices));
  keys.assign(batch.keys().begin(), batch.keys().begin() + static_cast<std::ptrdiff_t>(count));
}

// Stops at the first difference, because a later match could not be drawn ahead of a changed quad.
// Vertices are compared as bytes, so 0.0 and -0.0 count as different, which costs only a redraw.
std::size_t UiCache::Common(const QuadBatch& batch, const Quads& quads) {
  const std::size_t n = std::min(batch.quads(), quads.keys.size());
  constexpr std::size_t kQuadBytes = QuadBatch::kQuadVertices * sizeof(QuadBatch::Vertex);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t v = i * QuadBatch::kQuadVertices;
    if (!(batch.keys()[i] == quads.keys[i]) ||
        std::memcmp(&batch.vertices()[v], &quads.vertices[v], kQuadBytes) != 0)
      return i;
  }
  return n;
}

void UiCache::Draw(QuadBatch& batch, unsigned target) {
  // With ten steady quads, this is 0 on the first frame, 10 on the second and 10 again on the
  // third, which is when the texture is filled.
  const std::size_t stable = Common(batch, last_);
  const bool sameScreen = holds_ && layerSize_ == batch.screen();
  // The cache is usable only as a whole: if it holds ten quads and the seventh changed, none are
  // copied, as the texture cannot give back just six.
  bool fits = sameScreen && Common(batch, cached_) == cached_.keys.size();
  // The quads held their look over three frames and the texture lacks some of them.
  if (stable > 0 && stable == lastStable_ && !(fits && stable <= cached_.keys.size())) {
    Redraw(batch, stable, target);
    fits = true;
  } else {
    stats_.redrawn = false;
  }
  stats_.quads = batch.quads();
  stats_.fromCache = fits ? cached_.keys.size() : 0;
  // The copy comes first because the cached quads lie beneath the rest.
  if (fits) batch.Composite(fetched_, layer_.colorTexture());
  batch.Draw(stats_.fromCache, batch.quads());
  // Saved only now, as Common needed the previous frame's quads above.
  last_.Assign(batch, batch.quads());
  lastStable_ = stable;
}

std::vector<UiBox> UiCache::Boxes(const std::vector<bool>& grid, glm::ivec2 cells,
                                  glm::ivec2 screen) {
  // Each row's runs of cells as boxes, a box growing upwards while the next row has the same run.
  std::vector<UiBox> boxes;
  // Indices rather than pointers, since push_back may move the boxes.
  std::vector<std::size_t> open;  // boxes that reach the row below the current one
  const auto at = [&](int x, int y) { return grid[static_cast<std::size_t>(y * cells.x + x)]; };
  for (int y = 0; y < cells.y; ++y) {
    std::vector<std::size_t> reaching;
    for (int x = 0; x < cells.x;) {
      if (!at(x, y)) {
        ++x;
        continue;
      }
      int end = x;
      while (end < cells.x && at(end, y)) ++end;
      const glm::vec2 lo(static_cast<float>(x * kCell), static_cast<float>(y * kCell));
      // The last cells may stick out: on a screen 100 pixels high the seventh row ends at 100, not
      // 112.
      const glm::vec2 hi(glm::min(glm::ivec2(end, y + 1) * kCell, screen));
      // Exact float comparison works, as equal cell columns give equal values.
      const auto below = std::find_if(open.begin(), open.end(), [&](std::size_t b) {
        return boxes[b].min.x == lo.x && boxes[b].max.x == hi.x;
      });
      if (below != open.end()) {
        boxes[*below].max.y = hi.y;
        reaching.push_back(*below);
      } else {
        boxes.push_back({lo, hi});
        reaching.push_back(boxes.size() - 1);
      }
      x = end;
    }
    // A box not extended by this row drops out, so a gap ends it.
    open = std::move(reaching);
  }
  return boxes;
}

void UiCache::Redraw(QuadBatch& batch, std::size_t count, unsigned target) {
  const glm::ivec2 screen = batch.screen();
  const bool resized = layerSize_ != screen;
  layer_.Bind(screen);
  layerSize_ = screen;
  glViewport(0, 0, screen.x, screen.y);
  // Only the pixels the last cached quads reached can be other than transparent (a new
  // texture's are undefined).
  if (!resized) {
    // glClear heeds the scissor but not the viewport.
    glEnable(GL_SCISSOR_TEST);
    glScissor(drawnMin_.x, drawnMin_.y, drawnMax_.x - drawnMin_.x, drawnMax_.y - drawnMin_.y);
  }
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  batch.Draw(0, count);
  glBindFramebuffer(GL_FRAMEBUFFER, target);

  // The cells each quad's bounds reach, copied from the layer while it holds.
  const glm::ivec2 cells = (screen + kCell - 1) / kCell;
  std::vector<bool> grid(static_cast<std::size_t>(cells.x * cells.y), false);
  // Reversed bounds, so the first visible quad sets both ends.
  drawnMin_ = screen;
  drawnMax_ = glm::ivec2(0);
  for (std::size_t q = 0; q < count; ++q) {
    const QuadBatch::Vertex* v = &batch.vertices()[q * QuadBatch::kQuadVertices];
    glm::vec2 lo = v[0].position, hi = v[0].position;
    for (std::size_t i = 1; i < QuadBatch::kQuadVertices; ++i) {
      lo = glm::min(lo, v[i].position);
      hi = glm::max(hi, v[i].position);
    }
    // Rounded outwards: a quad from 15.5 to 32.2 takes pixels 15 to 33 and so cells 0 to 2.
    const glm::ivec2 pixelLo = glm::clamp(glm::ivec2(glm::floor(lo)), glm::ivec2(0), screen);
    const glm::ivec2 pixelHi = glm::clamp(glm::ivec2(glm::ceil(hi)), glm::ivec2(0), screen);
    if (pixelLo.x >= pixelHi.x || pixelLo.y >= pixelHi.y) continue;
    drawnMin_ = glm::min(drawnMin_, pixelLo);
    drawnMax_ = glm::max(drawnMax_, pixelHi);
    const glm::ivec2 c0 = pixelLo / kCell, c1 = (pixelHi + kCell - 1) / kCell;
    for (int y = c0.y; y < c1.y; ++y)
      for (int x = c0.x; x < c1.x; ++x) grid[static_cast<std::size_t>(y * cells.x + x)] = true;
  }
  // With no visible quad this gives an empty rectangle rather than a negative size, which
  // glScissor rejects.
  drawnMax_ = glm::max(drawnMax_, drawnMin_);
  fetched_ = Boxes(grid, cells, screen);
  cached_.Assign(batch, count);
  holds_ = true;
  stats_.redrawn = true;
}

}  // namespace engine::sdl_gl
