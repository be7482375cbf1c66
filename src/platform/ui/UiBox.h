#pragma once
// An axis-aligned rectangle in screen pixels (origin bottom-left, y up), the result of laying
// out a UI element.
#include <glm/glm.hpp>

namespace engine {

struct UiBox {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  // Edges included, so a point on the border of two neighbours hits the one drawn on top.
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

}  // namespace engine
