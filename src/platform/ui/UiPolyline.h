#pragma once
// UiPolyline: a line through points given as fractions (0..1, (0,0) = bottom-left) of the
// object's rect, `width` canvas units thick, in color: a map's route, say. The points are set
// by code; fewer than two draw nothing.
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Graphic.h"

namespace engine {

class UiPolyline : public Graphic {
 public:
  std::vector<glm::vec2> points;
  float width = 4.0f;

  static void Describe(TypeInfo<UiPolyline>& t);
};

}  // namespace engine
