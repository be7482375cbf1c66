#pragma once
// UiTree: a canvas laid out and kept, for the hit tests and rects of UiLayout (asked many times a
// frame: the pointer, the focus, the autopilot's look at its controls). It holds the canvas's
// object and, depth first (parents before children), every object below it that is active by its
// own flag, each with its rect on screen. Each question first checks what the rects depend on:
//   - the hierarchy (Object::HierarchyClock: no object made, destroyed, moved or switched on or
//     off), the UI's components (no UiRect, Graphic, Selectable or Canvas made or destroyed),
//     the screen size and the canvas's reference resolution and match: else it is built again;
//   - the UiRects' fields (UiRectField::Clock) and the elements' own transforms
//     (Transform::LayoutClock, for localScale; a move of the 3D scene leaves it): when either
//     moved on, each element whose rect fields or transform changed is laid out again, with
//     everything below it. When only rects were written, the rects written since the last look
//     (UiRect::WriteLog) are the ones laid out again; else every element is looked at.
// Whether an element catches a hit (its graphics' enabled and raycastTarget flags, whether it
// has a Selectable) is looked at when a hit is tested, as UiLayout did. The last point tested is
// kept with the elements whose rects hold it (the pilot tests the steering wheel's centre every
// frame): asked again, only their graphics are looked at, while the tree stands and no element
// laid out again began or ceased to hold the point.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/UiBox.h"
#include "platform/ui/UiNode.h"

namespace engine {

class Canvas;
class Graphic;
class Object;
class Transform;
class UiRect;

class UiTree {
 public:
  // A UiRect, Graphic, Selectable or Canvas was made or destroyed, or a Canvas switched on or
  // off (their constructors, destructors and a canvas's OnEnable and OnDisable call it).
  static void ComponentsChanged();
  static std::uint64_t ComponentsClock();

  // UiLayout::HitAt's answer: the topmost element's object under the point that catches it.
  Object* HitAt(const Canvas& canvas, glm::vec2 point, glm::vec2 screen);
  // The object's rect on screen when it is in the tree (active by its own flag and its
  // ancestors' below the canvas), else nullopt.
  std::optional<UiBox> RectOf(const Canvas& canvas, const Object& object, glm::vec2 screen);

 private:
  struct Element {
    const Object* object;
    const UiRect* rect;  // null: it fills its parent's rect
    int parent;          // index; -1 for the canvas's own object
    UiNode node;
    UiBox box;                                 // screen pixels
    std::uint64_t rectRevision;                // the UiRect's revision when laid out
    std::uint32_t firstGraphic, graphicCount;  // in graphics_
    std::uint32_t end;                         // one past the last element below it
    bool selectable;
  };

  void Update(const Canvas& canvas, glm::vec2 screen);
  void Build(const Canvas& canvas);
  void Add(const Object& object, int parent);
  void Relayout(bool rectsChanged, bool transformsChanged);
  // Lays the elements of the rects in the write log out again, from logRead_ on.
  void RelayoutWritten();
  // Lays element i out from its parent's node and notes what it was laid out from.
  void LayOut(std::size_t i);
  // LayOut of an element laid out before: the kept hit is dropped when it changes the element's
  // hold on the point.
  void LayOutAgain(std::size_t i);

  std::vector<Element> elements_;
  // The elements' transforms and their change stamps when laid out, kept apart from the
  // elements for the walk that looks for a change.
  struct Stamp {
    const Transform* transform;
    std::uint64_t stamp;
  };
  std::vector<Stamp> stamps_;
  std::vector<Graphic*> graphics_;
  std::unordered_map<const Object*, std::uint32_t> index_;
  const Object* lastAsked_ = nullptr;  // RectOf's last object, and its index (-1: none)
  int lastFound_ = -1;
  std::vector<char> redone_;  // Relayout's scratch: the element was laid out again
  // HitAt's last point and the elements whose rects hold it, the topmost first.
  bool hitKept_ = false;
  glm::vec2 hitPoint_{0};
  std::vector<std::uint32_t> holding_;
  float canvasScale_ = 1;
  // What the tree was made from.
  bool built_ = false;
  std::uint64_t hierarchy_ = 0, components_ = 0, rectFields_ = 0, transforms_ = 0;
  std::uint64_t logStarts_ = 0;  // UiRect::WriteLogStarts when read, and how far
  std::size_t logRead_ = 0;
  glm::vec2 screen_{0}, referenceResolution_{0};
  float match_ = 0;
};

}  // namespace engine
