#include "platform/backends/sdl_gl/UiRenderer.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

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

}  // namespace

void UiRenderer::Draw(QuadBatch& batch, glm::ivec2 screen) {
  const glm::vec2 size(screen);
  for (const Canvas* canvas : UiLayout::RootCanvases()) {
    const float canvasScale = canvas->ScaleFactor(size);
    for (const UiElement& e : UiLayout::Collect(*canvas, size)) {
      if (const auto* image = dynamic_cast<const Image*>(e.graphic))
        DrawImage(batch, *image, e);
      else if (const auto* text = dynamic_cast<const Text*>(e.graphic))
        DrawText(batch, *text, e, canvasScale);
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
  if (image.sprite.empty())
    batch.Rect(box, e.color);
  else
    batch.Image(box, t.id, {0, 0}, {fill, 1}, e.color);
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
