#pragma once
// Pointer hit testing. The topmost element under the point that catches hits decides: a Graphic
// with raycastTarget, or a Selectable without any Graphic. The hit goes to the nearest
// Selectable on that element's object or its ancestors; if there is none, or it is not
// interactable, the hit is blocked (a panel over a button keeps the button from being pressed).
// Points are screen pixels, origin bottom-left (as Input reports them).
#include <glm/glm.hpp>

namespace engine {

class Canvas;
class Object;
class Selectable;

struct UiHitResult {
  Object* object = nullptr;          // the element hit (null: the point is over no UI)
  Selectable* selectable = nullptr;  // the interactable control that takes it, or null
};

// Within one canvas.
UiHitResult UiHit(const Canvas& canvas, glm::vec2 screenPoint, glm::vec2 screenSize);
// Over every root canvas, the top one first.
UiHitResult UiHit(glm::vec2 screenPoint, glm::vec2 screenSize);

}  // namespace engine
