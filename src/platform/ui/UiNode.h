#pragma once
// UiNode: one UI element laid out (see UiLayout and UiRect): its rect in its own (unscaled)
// coordinates, and the map from those coordinates to canvas units: canvas = origin + scale *
// local.
#include <glm/glm.hpp>

#include "platform/ui/UiBox.h"

namespace engine {

class Object;

struct UiNode {
  glm::vec2 min{0};
  glm::vec2 max{0};
  glm::vec2 origin{0};
  glm::vec2 scale{1};

  // A canvas's node, for its scale factor on this screen.
  static UiNode Root(glm::vec2 screen, float canvasScale);
  // The node of a child object of this node's object (by its UiRect and localScale).
  UiNode Child(const Object& child) const;
  // The rect in screen pixels.
  UiBox ToScreen(float canvasScale) const;
};

}  // namespace engine
