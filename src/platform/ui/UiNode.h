#pragma once
// UiNode: one UI element laid out (see UiLayout and UiRect): its rect in its own (unscaled)
// coordinates, and the map from those coordinates to canvas units: canvas = origin + scale *
// local.
#include <glm/glm.hpp>

#include "platform/ui/UiBox.h"

namespace engine {

class Object;
class UiRect;

struct UiNode {
  glm::vec2 min{0};
  glm::vec2 max{0};
  glm::vec2 origin{0};
  glm::vec2 scale{1};

  // A canvas's node, for its scale factor on this screen.
  static UiNode Root(glm::vec2 screen, float canvasScale);
  // The node of a child object of this node's object (by its UiRect and localScale).
  UiNode Child(const Object& child) const;
  // The same, with the child's UiRect (GetComponent's answer) at hand.
  UiNode Child(const Object& child, const UiRect* rect) const;
  // The rect in screen pixels.
  UiBox ToScreen(float canvasScale) const;
};

}  // namespace engine
