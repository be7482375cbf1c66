#include "platform/ui/UiTree.h"

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRect.h"

namespace engine {
namespace {

std::uint64_t g_componentsClock = 0;

}  // namespace

void UiTree::ComponentsChanged() {
  ++g_componentsClock;
}

std::uint64_t UiTree::ComponentsClock() {
  return g_componentsClock;
}

void UiTree::Update(const Canvas& canvas, glm::vec2 screen) {
  if (!built_ || hierarchy_ != Object::HierarchyClock() || components_ != g_componentsClock ||
      screen_ != screen || referenceResolution_ != canvas.referenceResolution ||
      match_ != canvas.matchWidthOrHeight) {
    built_ = true;
    hierarchy_ = Object::HierarchyClock();
    components_ = g_componentsClock;
    rectFields_ = UiRectField::Clock();
    transforms_ = Transform::ChangeClock();
    screen_ = screen;
    referenceResolution_ = canvas.referenceResolution;
    match_ = canvas.matchWidthOrHeight;
    canvasScale_ = canvas.ScaleFactor(screen);
    Build(canvas);
    return;
  }
  if (rectFields_ != UiRectField::Clock() || transforms_ != Transform::ChangeClock()) {
    rectFields_ = UiRectField::Clock();
    transforms_ = Transform::ChangeClock();
    Relayout();
  }
}

void UiTree::Build(const Canvas& canvas) {
  elements_.clear();
  graphics_.clear();
  index_.clear();
  Add(canvas.gameObject(), -1);
}

void UiTree::Add(const Object& object, int parent) {
  const auto i = static_cast<std::uint32_t>(elements_.size());
  Element e{};
  e.object = &object;
  e.rect = object.GetComponent<UiRect>();
  e.parent = parent;
  e.firstGraphic = static_cast<std::uint32_t>(graphics_.size());
  for (const auto& c : object.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get())) graphics_.push_back(g);
  e.graphicCount = static_cast<std::uint32_t>(graphics_.size()) - e.firstGraphic;
  e.selectable = object.GetComponent<Selectable>() != nullptr;
  elements_.push_back(e);
  LayOut(elements_.back());
  index_.emplace(&object, i);
  for (const Object* child : object.children())
    if (child->activeSelf()) Add(*child, static_cast<int>(i));
}

void UiTree::LayOut(Element& e) {
  e.node = e.parent < 0 ? UiNode::Root(screen_, canvasScale_)
                        : elements_[static_cast<std::size_t>(e.parent)].node.Child(*e.object);
  e.box = e.node.ToScreen(canvasScale_);
  e.stamp = e.object->transform().changeStamp();
  if (e.rect) {
    e.fields[0] = e.rect->anchorMin;
    e.fields[1] = e.rect->anchorMax;
    e.fields[2] = e.rect->pivot;
    e.fields[3] = e.rect->sizeDelta;
    e.fields[4] = e.rect->anchoredPosition;
  }
}

// The canvas's own node depends on the screen alone; every other element on its parent's node,
// its rect's fields and its localScale (a write of which gives its transform a new stamp).
void UiTree::Relayout() {
  redone_.assign(elements_.size(), 0);
  for (std::size_t i = 1; i < elements_.size(); ++i) {
    Element& e = elements_[i];
    bool again = redone_[static_cast<std::size_t>(e.parent)] ||
                 e.object->transform().changeStamp() != e.stamp;
    if (!again && e.rect) {
      const UiRect& r = *e.rect;
      again = e.fields[0] != r.anchorMin.get() || e.fields[1] != r.anchorMax.get() ||
              e.fields[2] != r.pivot.get() || e.fields[3] != r.sizeDelta.get() ||
              e.fields[4] != r.anchoredPosition.get();
    }
    if (!again) continue;
    LayOut(e);
    redone_[i] = 1;
  }
}

// From the last element back: children after their parent, later siblings over earlier ones.
// An element's graphics decide only where its rect holds the point.
Object* UiTree::HitAt(const Canvas& canvas, glm::vec2 point, glm::vec2 screen) {
  Update(canvas, screen);
  for (std::size_t i = elements_.size(); i-- > 0;) {
    const Element& e = elements_[i];
    if (!e.box.Contains(point)) continue;
    bool graphicFound = false, catches = false;
    for (std::uint32_t k = e.firstGraphic; k < e.firstGraphic + e.graphicCount; ++k) {
      const Graphic* g = graphics_[k];
      if (!g->isActiveAndEnabled()) continue;
      graphicFound = true;
      catches = catches || g->raycastTarget;
    }
    if (!graphicFound) catches = e.selectable;
    if (catches) return const_cast<Object*>(e.object);
  }
  return nullptr;
}

std::optional<UiBox> UiTree::RectOf(const Canvas& canvas, const Object& object, glm::vec2 screen) {
  Update(canvas, screen);
  const auto it = index_.find(&object);
  if (it == index_.end()) return std::nullopt;
  return elements_[it->second].box;
}

}  // namespace engine
