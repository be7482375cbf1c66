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
    transforms_ = Transform::LayoutClock();
    screen_ = screen;
    referenceResolution_ = canvas.referenceResolution;
    match_ = canvas.matchWidthOrHeight;
    canvasScale_ = canvas.ScaleFactor(screen);
    logStarts_ = UiRect::WriteLogStarts();
    logRead_ = UiRect::WriteLog().size();
    Build(canvas);
    return;
  }
  const bool rectsChanged = rectFields_ != UiRectField::Clock();
  const bool transformsChanged = transforms_ != Transform::LayoutClock();
  if (!rectsChanged && !transformsChanged) return;
  rectFields_ = UiRectField::Clock();
  transforms_ = Transform::LayoutClock();
  if (transformsChanged || logStarts_ != UiRect::WriteLogStarts())
    Relayout(rectsChanged, transformsChanged);
  else
    RelayoutWritten();
  logStarts_ = UiRect::WriteLogStarts();
  logRead_ = UiRect::WriteLog().size();
}

void UiTree::Build(const Canvas& canvas) {
  elements_.clear();
  lastAsked_ = nullptr;
  hitKept_ = false;
  stamps_.clear();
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
  object.transform().MarkLaidOut();
  stamps_.push_back({&object.transform(), 0});
  LayOut(i);
  index_.emplace(&object, i);
  for (const Object* child : object.children())
    if (child->activeSelf()) Add(*child, static_cast<int>(i));
  elements_[i].end = static_cast<std::uint32_t>(elements_.size());
}

void UiTree::LayOut(std::size_t i) {
  Element& e = elements_[i];
  e.node = e.parent < 0 ? UiNode::Root(screen_, canvasScale_)
                        : elements_[static_cast<std::size_t>(e.parent)].node.Child(*e.object);
  e.box = e.node.ToScreen(canvasScale_);
  e.rectRevision = e.rect ? e.rect->revision() : 0;
  stamps_[i].stamp = stamps_[i].transform->changeStamp();
}

// The canvas's own node depends on the screen alone; every other element on its parent's node,
// its rect's fields (a write of which sets the rect's revision) and its localScale (a write of
// which gives its transform a new stamp).
void UiTree::Relayout(bool rectsChanged, bool transformsChanged) {
  redone_.assign(elements_.size(), 0);
  for (std::size_t i = 1; i < elements_.size(); ++i) {
    const Element& e = elements_[i];
    const bool again =
        redone_[static_cast<std::size_t>(e.parent)] ||
        (transformsChanged && stamps_[i].transform->changeStamp() != stamps_[i].stamp) ||
        (rectsChanged && e.rect && e.rect->revision() != e.rectRevision);
    if (!again) continue;
    LayOutAgain(i);
    redone_[i] = 1;
  }
}

// Each written rect's element and everything below it, parents before children (an element
// written twice, or below another written one, is laid out again with the same result).
void UiTree::RelayoutWritten() {
  const std::vector<const UiRect*>& log = UiRect::WriteLog();
  for (std::size_t k = logRead_; k < log.size(); ++k) {
    const auto it = index_.find(&log[k]->gameObject());
    if (it == index_.end() || elements_[it->second].rect != log[k]) continue;
    for (std::size_t i = it->second, end = elements_[i].end; i < end; ++i) LayOutAgain(i);
  }
}

void UiTree::LayOutAgain(std::size_t i) {
  const bool held = elements_[i].box.Contains(hitPoint_);
  LayOut(i);
  if (held != elements_[i].box.Contains(hitPoint_)) hitKept_ = false;
}

// From the last element back: children after their parent, later siblings over earlier ones.
// An element's graphics decide only where its rect holds the point.
Object* UiTree::HitAt(const Canvas& canvas, glm::vec2 point, glm::vec2 screen) {
  Update(canvas, screen);
  if (!hitKept_ || point != hitPoint_) {
    hitKept_ = true;
    hitPoint_ = point;
    holding_.clear();
    for (std::size_t i = elements_.size(); i-- > 0;)
      if (elements_[i].box.Contains(point)) holding_.push_back(static_cast<std::uint32_t>(i));
  }
  for (const std::uint32_t i : holding_) {
    const Element& e = elements_[i];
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
  // The same few controls are asked for over and over (the focused one, the steering wheel).
  if (&object != lastAsked_) {
    const auto it = index_.find(&object);
    lastAsked_ = &object;
    lastFound_ = it == index_.end() ? -1 : static_cast<int>(it->second);
  }
  if (lastFound_ < 0) return std::nullopt;
  return elements_[static_cast<std::size_t>(lastFound_)].box;
}

}  // namespace engine
