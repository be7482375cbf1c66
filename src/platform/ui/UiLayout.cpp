#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/core/LiveList.h"
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiNode.h"
#include "platform/ui/UiTree.h"

namespace engine {
namespace {

// The node of `object`, laid out from its ancestor `top` (whose node is `topNode`) down.
UiNode NodeUnder(const Object& object, const Object& top, const UiNode& topNode) {
  if (&object == &top) return topNode;
  return NodeUnder(*object.parent(), top, topNode).Child(object);
}

glm::vec4 ElementColor(const Graphic& g, const Selectable* ownSelectable) {
  // A selectable tints its target graphic, which may sit on another object (a button's image).
  for (const Object* o = &g.gameObject(); o; o = o->parent()) {
    const Selectable* s = o == &g.gameObject() ? ownSelectable : o->GetComponent<Selectable>();
    if (s && s->TargetGraphic() == &g) return g.color * s->Tint();
  }
  return g.color;
}

void CollectNode(const Object& object, const UiNode& node, float canvasScale, const Object* focused,
                 std::vector<UiElement>& out) {
  Selectable* selectable = object.GetComponent<Selectable>();
  bool graphicFound = false;
  for (Graphic* g : object.GetComponents<Graphic>()) {
    if (!g->isActiveAndEnabled()) continue;
    graphicFound = true;
    out.push_back({const_cast<Object*>(&object), node.ToScreen(canvasScale), g, selectable,
                   ElementColor(*g, selectable)});
  }
  if (!graphicFound && selectable)
    out.push_back({const_cast<Object*>(&object), node.ToScreen(canvasScale), nullptr, selectable,
                   glm::vec4(1.0f)});
  for (const Object* child : object.children())
    if (child->activeSelf()) CollectNode(*child, node.Child(*child), canvasScale, focused, out);
  if (&object == focused)
    out.push_back({const_cast<Object*>(&object), node.ToScreen(canvasScale), nullptr, selectable,
                   glm::vec4(1.0f), true});
}

// The focused object, when its control can take the focus now.
const Object* FocusedObject() {
  const EventSystem* es = EventSystem::current();
  const Selectable* s = es ? es->currentSelected() : nullptr;
  return s && s->IsInteractable() ? &s->gameObject() : nullptr;
}

}  // namespace

// Kept while no object came, went, moved or switched on or off, no canvas came, went or switched,
// and the roots keep their sort orders.
const std::vector<Canvas*>& UiLayout::RootCanvases() {
  static struct {
    bool valid = false;
    std::uint64_t hierarchy = 0, components = 0;
    std::vector<Canvas*> roots;
    std::vector<int> orders;
  } kept;
  bool valid = kept.valid && kept.hierarchy == Object::HierarchyClock() &&
               kept.components == UiTree::ComponentsClock();
  for (std::size_t i = 0; valid && i < kept.roots.size(); ++i)
    valid = kept.roots[i]->sortOrder == kept.orders[i];
  if (valid) return kept.roots;
  std::vector<Canvas*>& roots = kept.roots;
  roots.clear();
  for (Canvas* c : LiveList<Canvas>::All()) {
    if (!c->isActiveAndEnabled()) continue;
    const Object* p = c->gameObject().parent();
    while (p && !p->GetComponent<Canvas>()) p = p->parent();
    if (!p) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  kept.orders.clear();
  for (const Canvas* c : roots) kept.orders.push_back(c->sortOrder);
  kept.valid = true;
  kept.hierarchy = Object::HierarchyClock();
  kept.components = UiTree::ComponentsClock();
  return roots;
}

std::vector<UiElement> UiLayout::Collect(const Canvas& canvas, glm::vec2 screen) {
  std::vector<UiElement> out;
  if (!canvas.isActiveAndEnabled()) return out;
  const float scale = canvas.ScaleFactor(screen);
  CollectNode(canvas.gameObject(), UiNode::Root(screen, scale), scale, FocusedObject(), out);
  return out;
}

Object* UiLayout::HitAt(const Canvas& canvas, glm::vec2 point, glm::vec2 screen) {
  if (!canvas.isActiveAndEnabled()) return nullptr;
  return canvas.tree().HitAt(canvas, point, screen);
}

namespace {

// The outermost canvas at or above the object, or null. The same few objects are asked for
// frame after frame (the focused control, the steering wheel): their answers are kept while no
// object came, went, moved or switched on or off and no canvas came or went.
const Canvas* OutermostCanvas(const Object& object) {
  struct Entry {
    const Object* object = nullptr;
    const Canvas* canvas = nullptr;
  };
  static struct {
    std::uint64_t hierarchy = 0, components = 0;
    std::array<Entry, 8> entries;
  } kept;
  if (kept.hierarchy != Object::HierarchyClock() || kept.components != UiTree::ComponentsClock()) {
    kept.hierarchy = Object::HierarchyClock();
    kept.components = UiTree::ComponentsClock();
    kept.entries.fill({});
  }
  Entry& entry = kept.entries[(reinterpret_cast<std::uintptr_t>(&object) / alignof(Object)) %
                              kept.entries.size()];
  if (entry.object == &object) return entry.canvas;
  const Canvas* canvas = nullptr;
  for (const Object* o = &object; o; o = o->parent())
    if (const Canvas* c = o->GetComponent<Canvas>()) canvas = c;
  entry = {&object, canvas};
  return canvas;
}

}  // namespace

std::optional<UiBox> UiLayout::ScreenRect(const Object& object, glm::vec2 screen) {
  const Canvas* canvas = OutermostCanvas(object);
  if (!canvas) return std::nullopt;
  if (auto rect = canvas->tree().RectOf(*canvas, object, screen)) return rect;
  // Not in the laid-out tree (not active): laid out from the canvas down.
  const float scale = canvas->ScaleFactor(screen);
  return NodeUnder(object, canvas->gameObject(), UiNode::Root(screen, scale)).ToScreen(scale);
}

}  // namespace engine
