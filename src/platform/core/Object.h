#pragma once
// Object: a node of a scene. It has a name, a tag, an active flag, a parent and ordered children,
// a Transform and owned components. Objects are created and destroyed through the Engine; game
// code holds them as Ref<Object>.
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/ComponentClass.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {

class Component;
class Engine;
class Object;

[[noreturn]] void ThrowMissingComponent(const Object& object, std::type_index type);

class Object final : public Entity {
 public:
  ~Object() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  bool activeSelf() const { return active_; }
  // Own flag and every ancestor's.
  bool activeInHierarchy() const;
  // Activation runs Awake/OnEnable (or OnDisable and the end of every timed sequence) on the
  // behaviours of this object and its descendants whose state changes.
  void SetActive(bool active);

  Object* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  // Child by position; out of range throws EngineError.
  Object& GetChild(int index) const;
  const std::vector<Object*>& children() const { return children_; }
  // Keeps the world pose when keepWorld is true. A null parent makes it a root.
  void SetParent(Object* parent, bool keepWorld = true);
  int siblingIndex() const;
  Object* Find(const std::string& relativePath) const;  // "A/B" below this object
  std::string path() const;                             // "/Root/Child"

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Remembers each answer until the components change: game code asks the same objects for the
  // same types every frame.
  template <class T>
  T* GetComponent() const {
    const std::type_info* type = &typeid(T);
    for (const Lookup& l : lookups_)
      if (l.type == type) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (auto& c : components_)
      if ((found = ComponentAs<T>(c.get()))) break;
    lookups_.push_back({type, found});
    return found;
  }
  // The component that scene data promises on this object; without one, EngineError naming the
  // object and the type (ends the running callback like an empty reference does).
  template <class T>
  T& RequireComponent() const {
    if (T* t = GetComponent<T>()) return *t;
    ThrowMissingComponent(*this, typeid(T));
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then descendants depth first; inactive ones too when includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Object* c : children_)
      if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  // Attaches a component made elsewhere (the type registry's factory).
  Component& Attach(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Engine& engine() const { return engine_; }
  // Survives scene loads (its root was marked with DontDestroyOnLoad).
  bool persistent() const;
  bool destroyed() const { return destroyPending_; }

  // Advances whenever an object is made, leaves the hierarchy (destroyed), changes its parent or
  // its active flag: a cache of a part of the tree (the UI's layout) is good while it stands.
  static std::uint64_t HierarchyClock();
  static void HierarchyChanged();

 private:
  friend class Engine;
  Object(Engine& engine, std::string name);

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool persistent_ = false;      // survives scene loads (DontDestroyOnLoad)
  bool destroyPending_ = false;  // Destroy was called; removed at the end of the frame
  std::size_t ownerIndex_ = 0;   // position in the engine's object list
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // GetComponent's answers (found may be null) since components_ last changed.
  struct Lookup {
    const std::type_info* type;
    void* found;
  };
  mutable std::vector<Lookup> lookups_;
  Transform transform_{*this};
};

}  // namespace engine
