#pragma once
// Graphic: a drawn UI element (Image, Text). It fills its object's rect (UiRect). color is
// multiplied into what is drawn (alpha included); raycastTarget makes it catch pointer hits,
// which then go to the nearest Selectable on its object or an ancestor (see UiHit). A disabled
// graphic is neither drawn nor hit.
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UiTree.h"

namespace engine {

class Graphic : public Behaviour {
 public:
  Graphic() { UiTree::ComponentsChanged(); }
  ~Graphic() override { UiTree::ComponentsChanged(); }

  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

 protected:
  template <class T>
  static void DescribeGraphic(TypeInfo<T>& t) {
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
  }
};

}  // namespace engine
