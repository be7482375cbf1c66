/*
 * Reports canvases coming and going to the UI tree, and works out how many screen pixels a canvas
 * unit covers.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/LiveList.h"

namespace engine {

Canvas::Canvas() {
  LiveList<Canvas>::Add(this);
  UiTree::ComponentsChanged();
}
Canvas::~Canvas() {
  LiveList<Canvas>::Remove(this);
  UiTree::ComponentsChanged();
}

float Canvas::ScaleFactor(glm::vec2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1.0f;
  // A 2560x720 screen against 1280x720 gives w = 1 and h = 0; halfway between them is 0.5, so the
  // scale is 2^0.5, about 1.41.
  const float w = std::log2(screen.x / referenceResolution.x);
  const float h = std::log2(screen.y / referenceResolution.y);
  const float m = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(w + (h - w) * m);
}

void Canvas::Describe(TypeInfo<Canvas>& t) {
  t.field("referenceResolution", &Canvas::referenceResolution);
  t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.field("sortOrder", &Canvas::sortOrder);
}

BUSGAME_REGISTER(Canvas)

}  // namespace engine
