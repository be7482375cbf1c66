#include "platform/backends/sdl_gl/UiRenderer.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPolyline.h"

namespace engine::sdl_gl {
namespace {

// The vertical scale the objects between the root canvas and this one apply (a pressed button
// shrinks its label with it).
float ScaleBelowCanvas(const Object& object) {
  float below = 1.0f, scale = 1.0f;
  for (const Object* o = &object; o; o = o->parent()) {
    if (o->GetComponent<Canvas>()) below = scale;  // the outermost canvas decides last
    scale *= o->transform().localScale.get().y;
  }
  return std::abs(below);
}

// A frame of the given width round the box, just outside it.
void Frame(QuadBatch& batch, const UiBox& box, float width, const glm::vec4& color) {
  const glm::vec2 lo = box.min - width, hi = box.max + width;
  batch.Rect({lo, {hi.x, box.min.y}}, color);
  batch.Rect({{lo.x, box.max.y}, hi}, color);
  batch.Rect({{lo.x, box.min.y}, {box.min.x, box.max.y}}, color);
  batch.Rect({{box.max.x, box.min.y}, {hi.x, box.max.y}}, color);
}

// The focus outline: a white band between two dark ones, so it reads on a dark night sky, a
// bright day and the game's own gold and green buttons alike.
void DrawFocusRing(QuadBatch& batch, const UiBox& control, float canvasScale) {
  const float unit = std::max(1.0f, canvasScale);
  const glm::vec4 dark{0.02f, 0.03f, 0.05f, 0.9f}, light{1.0f, 1.0f, 1.0f, 1.0f};
  UiBox box{control.min - 3 * unit, control.max + 3 * unit};
  Frame(batch, box, 2 * unit, dark);
  box = {box.min - 2 * unit, box.max + 2 * unit};
  Frame(batch, box, 5 * unit, light);
  box = {box.min - 5 * unit, box.max + 5 * unit};
  Frame(batch, box, 2 * unit, dark);
}

}  // namespace

void UiRenderer::Draw(QuadBatch& batch, glm::ivec2 screen) {
  const glm::vec2 size(screen);
  for (const Canvas* canvas : UiLayout::RootCanvases()) {
    const float canvasScale = canvas->ScaleFactor(size);
    for (const UiElement& e : UiLayout::Collect(*canvas, size)) {
      if (e.focusRing)
        DrawFocusRing(batch, e.rect, canvasScale);
      else if (const auto* image = dynamic_cast<const Image*>(e.graphic))
        DrawImage(batch, *image, e);
      else if (const auto* text = dynamic_cast<const Text*>(e.graphic))
        DrawText(batch, *text, e, canvasScale);
      else if (const auto* line = dynamic_cast<const UiPolyline*>(e.graphic))
        DrawPolyline(batch, *line, e, canvasScale);
    }
  }
}

void UiRenderer::DrawImage(QuadBatch& batch, const Image& image, const UiElement& e) {
  const TextureCache::Texture& t = textures_.Get(image.sprite);
  UiBox box = e.rect;
  if (image.preserveAspect && !image.sprite.empty()) {
    const float aspect = static_cast<float>(t.width) / static_cast<float>(t.height);
    glm::vec2 size = box.size();
    if (size.x / std::max(size.y, 1e-6f) > aspect)
      size.x = size.y * aspect;
    else
      size.y = size.x / aspect;
    box = {box.center() - size * 0.5f, box.center() + size * 0.5f};
  }
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  box.max.x = box.min.x + box.size().x * fill;
  if (image.rotation != 0.0f && !image.sprite.empty())
    batch.TurnedImage(box, glm::radians(image.rotation), t.id, e.color);
  else if (image.sprite.empty())
    batch.Rect(box, e.color);
  else
    batch.Image(box, t.id, {0, 0}, {fill, 1}, e.color);
}

void UiRenderer::DrawPolyline(QuadBatch& batch, const UiPolyline& line, const UiElement& e,
                              float canvasScale) {
  const float width = line.width * canvasScale;
  const auto at = [&](glm::vec2 f) { return e.rect.min + f * e.rect.size(); };
  const glm::vec2 half(width * 0.5f);
  for (std::size_t i = 1; i < line.points.size(); ++i) {
    batch.Segment(at(line.points[i - 1]), at(line.points[i]), width, e.color);
    // A square on each inner joint closes the notch a turn leaves between two bands.
    if (i + 1 < line.points.size()) {
      const glm::vec2 p = at(line.points[i]);
      batch.Rect({p - half, p + half}, e.color);
    }
  }
}

void UiRenderer::DrawText(QuadBatch& batch, const Text& text, const UiElement& e,
                          float canvasScale) {
  if (text.text.empty()) return;
  FontAtlas& font = fonts_.Get(text.font);
  const float pixels =
      static_cast<float>(text.fontSize) * canvasScale * ScaleBelowCanvas(text.gameObject());
  batch.Glyphs(font.Layout(text.text, pixels, e.rect, text.alignment), font.texture(), e.color);
}

}  // namespace engine::sdl_gl
