#pragma once
// UiLayout: where UI elements are on screen and in which order they draw. The window backend
// draws Collect's elements in order (later on top); hit testing walks them backwards.
//
// Layout of one element (see UiRect): within the parent's rect, in canvas units, then scaled by
// the object's and its ancestors' localScale about their pivots, then by the canvas's scale
// factor into screen pixels. Only objects active in hierarchy take part.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/UiBox.h"

namespace engine {

class Object;
class Canvas;
class Graphic;
class Selectable;

struct UiElement {
  Object* object = nullptr;
  UiBox rect;                        // screen pixels
  Graphic* graphic = nullptr;        // an enabled Graphic of the object, or null
  Selectable* selectable = nullptr;  // the object's Selectable, or null
  glm::vec4 color{1.0f};             // graphic colour times its selectable's state tint
  bool focusRing = false;            // the outline round the focused control (rect: the control)
};

class UiLayout {
 public:
  // Enabled canvases on active objects that are not inside another canvas, in draw order
  // (ascending sortOrder, then creation order). Kept from one call to the next while it holds.
  static const std::vector<Canvas*>& RootCanvases();
  // The canvas's drawn and hittable elements in draw order: depth first, parents before
  // children, one entry per enabled Graphic, and one for a Selectable without a Graphic. The
  // control with the keyboard focus (when it can take it) is followed, after its children, by
  // a focus ring entry: drawn over the control, under whatever comes later, never hit.
  static std::vector<UiElement> Collect(const Canvas& canvas, glm::vec2 screenSize);
  // The object of the topmost element of Collect whose rect holds the point and that catches
  // hits (a Graphic with raycastTarget, or a Selectable without a Graphic); null when none.
  // It walks the canvas from the top down and stops there: what lies under it is not laid out.
  static Object* HitAt(const Canvas& canvas, glm::vec2 screenPoint, glm::vec2 screenSize);
  // The object's rect on screen; empty when it is not under a canvas.
  static std::optional<UiBox> ScreenRect(const Object& object, glm::vec2 screenSize);
};

}  // namespace engine
