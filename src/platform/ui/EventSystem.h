#pragma once
// EventSystem: keyboard focus for the UI. The current one is the first enabled EventSystem on
// an active object; its selection is the control that Return submits to (UiSystem) and that
// focus navigation moves from. firstSelected gets the focus at start-up.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

class Selectable;

class EventSystem : public Behaviour {
 public:
  ~EventSystem() override;

  Ref<Object> firstSelected;

  static EventSystem* current();

  // The focused object (nullptr when none or destroyed).
  Object* currentSelectedGameObject() const { return selected_.get(); }
  // The Selectable on the focused object.
  Selectable* currentSelected() const;
  void SetSelectedGameObject(Object* object) { selected_ = object; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeInfo<EventSystem>& t);

 private:
  Ref<Object> selected_;
};

}  // namespace engine
