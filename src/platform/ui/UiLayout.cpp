#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/core/LiveList.h"
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRect.h"

namespace engine {
namespace {

// A laid-out node: its rect in its own (unscaled) coordinates, and the map from those
// coordinates to canvas units: canvas = origin + scale * local.
struct Node {
  glm::vec2 min{0}, max{0};
  glm::vec2 origin{0};
  glm::vec2 scale{1};
};

// A canvas's node, for its scale factor on this screen.
Node RootNode(glm::vec2 screen, float canvasScale) {
  Node n;
  n.max = screen / canvasScale;
  return n;
}

Node ChildNode(const Node& parent, const Object& child) {
  Node n;
  glm::vec2 pivotPoint;
  if (const UiRect* r = child.GetComponent<UiRect>()) {
    const glm::vec2 span = parent.max - parent.min;
    const glm::vec2 aMin = parent.min + r->anchorMin * span;
    const glm::vec2 aMax = parent.min + r->anchorMax * span;
    const glm::vec2 size = (aMax - aMin) + r->sizeDelta;
    pivotPoint = aMin + (aMax - aMin) * r->pivot + r->anchoredPosition;
    n.min = pivotPoint - r->pivot * size;
    n.max = n.min + size;
  } else {
    n.min = parent.min;
    n.max = parent.max;
    pivotPoint = (n.min + n.max) * 0.5f;
  }
  const glm::vec2 s(child.transform().localScale.get());
  n.origin = parent.origin + parent.scale * (pivotPoint - s * pivotPoint);
  n.scale = parent.scale * s;
  return n;
}

// The node of `object`, laid out from its ancestor `top` (whose node is `topNode`) down.
Node NodeUnder(const Object& object, const Object& top, const Node& topNode) {
  if (&object == &top) return topNode;
  return ChildNode(NodeUnder(*object.parent(), top, topNode), object);
}

UiBox ToScreen(const Node& n, float canvasScale) {
  const glm::vec2 a = (n.origin + n.scale * n.min) * canvasScale;
  const glm::vec2 b = (n.origin + n.scale * n.max) * canvasScale;
  return {glm::min(a, b), glm::max(a, b)};
}

glm::vec4 ElementColor(const Graphic& g, const Selectable* ownSelectable) {
  // A selectable tints its target graphic, which may sit on another object (a button's image).
  for (const Object* o = &g.gameObject(); o; o = o->parent()) {
    const Selectable* s = o == &g.gameObject() ? ownSelectable : o->GetComponent<Selectable>();
    if (s && s->TargetGraphic() == &g) return g.color * s->Tint();
  }
  return g.color;
}

void CollectNode(const Object& object, const Node& node, float canvasScale, const Object* focused,
                 std::vector<UiElement>& out) {
  Selectable* selectable = object.GetComponent<Selectable>();
  bool graphicFound = false;
  for (Graphic* g : object.GetComponents<Graphic>()) {
    if (!g->isActiveAndEnabled()) continue;
    graphicFound = true;
    out.push_back({const_cast<Object*>(&object), ToScreen(node, canvasScale), g, selectable,
                   ElementColor(*g, selectable)});
  }
  if (!graphicFound && selectable)
    out.push_back({const_cast<Object*>(&object), ToScreen(node, canvasScale), nullptr, selectable,
                   glm::vec4(1.0f)});
  for (const Object* child : object.children())
    if (child->activeSelf())
      CollectNode(*child, ChildNode(node, *child), canvasScale, focused, out);
  if (&object == focused)
    out.push_back({const_cast<Object*>(&object), ToScreen(node, canvasScale), nullptr, selectable,
                   glm::vec4(1.0f), true});
}

// CollectNode's elements walked backwards: the children's from the last one, then the object's
// own (a focus ring is never hit). Children may lie outside their parent's rect, so the rect
// decides only about the object's own elements.
Object* HitNode(const Object& object, const Node& node, float canvasScale, glm::vec2 point) {
  const std::vector<Object*>& children = object.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->activeSelf())
      if (Object* hit = HitNode(**it, ChildNode(node, **it), canvasScale, point)) return hit;
  if (!ToScreen(node, canvasScale).Contains(point)) return nullptr;
  bool graphicFound = false, catches = false;
  for (const Graphic* g : object.GetComponents<Graphic>()) {
    if (!g->isActiveAndEnabled()) continue;
    graphicFound = true;
    catches = catches || g->raycastTarget;
  }
  if (!graphicFound) catches = object.GetComponent<Selectable>() != nullptr;
  return catches ? const_cast<Object*>(&object) : nullptr;
}

// The focused object, when its control can take the focus now.
const Object* FocusedObject() {
  const EventSystem* es = EventSystem::current();
  const Selectable* s = es ? es->currentSelected() : nullptr;
  return s && s->IsInteractable() ? &s->gameObject() : nullptr;
}

}  // namespace

std::vector<Canvas*> UiLayout::RootCanvases() {
  std::vector<Canvas*> roots;
  for (Canvas* c : LiveList<Canvas>::All()) {
    if (!c->isActiveAndEnabled()) continue;
    const Object* p = c->gameObject().parent();
    while (p && !p->GetComponent<Canvas>()) p = p->parent();
    if (!p) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return roots;
}

std::vector<UiElement> UiLayout::Collect(const Canvas& canvas, glm::vec2 screen) {
  std::vector<UiElement> out;
  if (!canvas.isActiveAndEnabled()) return out;
  const float scale = canvas.ScaleFactor(screen);
  CollectNode(canvas.gameObject(), RootNode(screen, scale), scale, FocusedObject(), out);
  return out;
}

Object* UiLayout::HitAt(const Canvas& canvas, glm::vec2 point, glm::vec2 screen) {
  if (!canvas.isActiveAndEnabled()) return nullptr;
  const float scale = canvas.ScaleFactor(screen);
  return HitNode(canvas.gameObject(), RootNode(screen, scale), scale, point);
}

std::optional<UiBox> UiLayout::ScreenRect(const Object& object, glm::vec2 screen) {
  const Canvas* canvas = nullptr;  // the outermost one
  for (const Object* o = &object; o; o = o->parent())
    if (const Canvas* c = o->GetComponent<Canvas>()) canvas = c;
  if (!canvas) return std::nullopt;
  const float scale = canvas->ScaleFactor(screen);
  return ToScreen(NodeUnder(object, canvas->gameObject(), RootNode(screen, scale)), scale);
}

}  // namespace engine
