#pragma once
// Canvas: the root of a UI tree drawn over the 3D view. Its rect is the whole screen. Layout
// works in canvas units: the screen measured against referenceResolution, blending between
// matching the width (matchWidthOrHeight 0) and the height (1) on a log scale, so a 1280x720
// layout looks the same in any window. Canvases draw in ascending sortOrder (ties: creation
// order); a higher one is on top and gets pointer hits first. A Canvas below another canvas is
// an ordinary element of that tree.
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UiTree.h"

namespace engine {

class Canvas : public Behaviour {
 public:
  Canvas();
  ~Canvas() override;

  glm::vec2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;

  // Screen pixels per canvas unit.
  float ScaleFactor(glm::vec2 screenSize) const;
  // The canvas laid out (UiLayout's hit tests and rects).
  UiTree& tree() const { return tree_; }

  void OnEnable() override { UiTree::ComponentsChanged(); }
  void OnDisable() override { UiTree::ComponentsChanged(); }

  static void Describe(TypeInfo<Canvas>& t);

 private:
  mutable UiTree tree_;
};

}  // namespace engine
