#pragma once
// UiRect: where a UI element sits inside its parent's rect, in canvas units (the canvas's
// reference resolution; see Canvas).
//
//   anchorMin/anchorMax  corners of the anchor box, as fractions (0..1) of the parent's rect,
//                        (0,0) = bottom-left. Equal anchors pin a point; different ones stretch.
//   sizeDelta            the rect's size minus the anchor box's size (the size itself when
//                        the anchors are equal)
//   pivot                the point of the rect (0..1 of its own size) that anchoredPosition
//                        places and that scaling keeps fixed
//   anchoredPosition     offset of the pivot from the anchor box's pivot point
//
// The object's Transform contributes only its localScale (x, y), about the pivot, and it
// applies to the children too (a pressed button shrinks with its label). The Transform's
// position and rotation do not move UI elements. An object under a canvas without a UiRect
// fills its parent's rect (a plain grouping object).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UiRectField.h"

namespace engine {

class UiRect : public Component {
 public:
  UiRect();
  ~UiRect() override;

  UiRectField anchorMin{glm::vec2(0.5f, 0.5f), *this};
  UiRectField anchorMax{glm::vec2(0.5f, 0.5f), *this};
  UiRectField pivot{glm::vec2(0.5f, 0.5f), *this};
  UiRectField sizeDelta{glm::vec2(100.0f, 100.0f), *this};
  UiRectField anchoredPosition{glm::vec2(0.0f), *this};

  // The layout clock's reading (UiRectField::Clock) at the last write of a field.
  std::uint64_t revision() const { return revision_; }

  // The rects whose fields were written since the log last started afresh, once for each
  // changing write, and the number of fresh starts so far: a reader keeps how far it read, and
  // reads every rect when the log started afresh since. A rect destroyed stays listed: a reader
  // that saw UiTree::ComponentsClock move starts reading at the end.
  static const std::vector<const UiRect*>& WriteLog();
  static std::uint64_t WriteLogStarts();

  static void Describe(TypeInfo<UiRect>& t);

 private:
  friend class UiRectField;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
