/*
 * Answers questions about a node (active state, path, persistence) by walking its parent links,
 * and hands relinking and activation to the engine, which holds the roots. Creation, destruction,
 * reparenting and flag changes all advance one clock shared by the whole process. The engine hears
 * of an activation change only when the effective state flips, and only after the flag or parent
 * has been updated.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/ComponentClass.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineError.h"

namespace engine {

namespace {

std::uint64_t g_hierarchyClock = 0;

}  // namespace

std::uint64_t Object::HierarchyClock() {
  return g_hierarchyClock;
}

void Object::HierarchyChanged() {
  ++g_hierarchyClock;
}

Object::Object(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {
  HierarchyChanged();
}

Object::~Object() {
  HierarchyChanged();
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void Object::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  HierarchyChanged();
  // Under an inactive ancestor the object stays inactive whatever its own flag says, so there is
  // nothing to report.
  if (!parent_ || parent_->activeInHierarchy()) engine_.ActivationChanged(*this);
}

Object& Object::GetChild(int index) const {
  if (index < 0 || index >= childCount())
    throw EngineError("child index " + std::to_string(index) + " is out of range for '" + path() +
                      "' (" + std::to_string(childCount()) + " children)");
  return *children_[static_cast<std::size_t>(index)];
}

int Object::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : engine_.roots();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Object::SetParent(Object* parent, bool keepWorld) {
  if (parent == parent_) return;
  // Starts at the new parent itself, so making an object its own parent is refused too. A cycle
  // would make every walk up the parents endless.
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) throw EngineError("'" + path() + "' cannot become a child of its descendant");
  // State and world pose must be read before Reparent, while the old parent still determines them.
  const bool wasActive = activeInHierarchy();
  const glm::vec3 pos = transform_.position();
  const glm::quat rot = transform_.rotation();
  const glm::vec3 scale = transform_.lossyScale();
  engine_.Reparent(*this, parent);
  HierarchyChanged();
  transform_.Changed();
  if (keepWorld) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    const glm::vec3 ps = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
    // Divides per axis: a world scale of 6 under a parent scale of 2 gives a local scale of 3.
    transform_.localScale = scale / ps;
  }
  if (wasActive != activeInHierarchy()) engine_.ActivationChanged(*this);
}

Object* Object::Find(const std::string& relativePath) const {
  const Object* cur = this;
  std::size_t start = 0;
  // For "A/B" the first pass takes "A" and moves start to 2, the second takes "B" and ends. The
  // first child with a matching name wins, with no backtracking to a later namesake.
  while (cur && start <= relativePath.size()) {
    std::size_t end = relativePath.find('/', start);
    if (end == std::string::npos) end = relativePath.size();
    const std::string part = relativePath.substr(start, end - start);
    const Object* next = nullptr;
    for (Object* c : cur->children_)
      if (c->name_ == part) {
        next = c;
        break;
      }
    cur = next;
    start = end + 1;
    if (end == relativePath.size()) break;
  }
  return const_cast<Object*>(cur);
}

std::string Object::path() const {
  std::string p;
  for (const Object* o = this; o; o = o->parent_) p = "/" + o->name_ + p;
  return p;
}

bool Object::persistent() const {
  const Object* root = this;
  while (root->parent_) root = root->parent_;
  return root->persistent_;
}

Component& Object::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  // typeid on the reference gives the component's dynamic class, not Component.
  c.classId_ = ComponentClass::Of(typeid(c));
  components_.push_back(std::move(component));
  // A remembered null could now be wrong, so the answers are dropped before the engine sees the
  // component.
  lookups_.clear();
  engine_.ComponentAdded(c);
  return c;
}

}  // namespace engine
