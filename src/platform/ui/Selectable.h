#pragma once
// Selectable: a UI control that can be pressed or focused (Button, Slider, InputField).
//
// A control takes input only while IsInteractable(): its interactable flag is set and it is
// enabled on an object active in hierarchy. Keyboard focus is the current EventSystem's
// selection; Select() moves it here. Navigation finds the neighbour above, below, left or
// right: "Explicit" uses the selectOn* references (empty = none), "Automatic" picks by screen
// position (the interactable control whose centre lies furthest toward the direction and
// nearest, measured from this control's edge), "None" never navigates; either way only within
// the modal panel in front (FocusNavigation::WithinReach).
// Colours tint targetGraphic (or the first Graphic on this object) by state for drawing; focus
// shows as an outline round the control (UiLayout), so selectedColor is no tint by default.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Selectable : public Behaviour {
 public:
  Selectable();
  ~Selectable() override;

  bool interactable = true;
  Ref<Graphic> targetGraphic;
  std::string navigation = "Automatic";
  Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 selectedColor{1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  void SetInteractable(bool on) { interactable = on; }

  // Keyboard focus.
  void Select();
  bool isSelected() const;
  // Held by the pointer or a hotkey.
  bool isPressed() const { return pressed_; }

  Selectable* FindSelectableOnUp() const { return Find(selectOnUp, {0, 1}); }
  Selectable* FindSelectableOnDown() const { return Find(selectOnDown, {0, -1}); }
  Selectable* FindSelectableOnLeft() const { return Find(selectOnLeft, {-1, 0}); }
  Selectable* FindSelectableOnRight() const { return Find(selectOnRight, {1, 0}); }

  // The drawing tint of the target graphic for the current state.
  glm::vec4 Tint() const;
  // The graphic that Tint applies to.
  Graphic* TargetGraphic() const;

  // Return / submit while focused.
  virtual void OnSubmit() {}
  void OnDisable() override { pressed_ = false; }

 protected:
  template <class T>
  static void DescribeSelectable(TypeInfo<T>& t) {
    t.field("interactable", &Selectable::interactable);
    t.field("targetGraphic", &Selectable::targetGraphic);
    t.field("navigation", &Selectable::navigation);
    t.field("selectOnUp", &Selectable::selectOnUp);
    t.field("selectOnDown", &Selectable::selectOnDown);
    t.field("selectOnLeft", &Selectable::selectOnLeft);
    t.field("selectOnRight", &Selectable::selectOnRight);
    t.field("normalColor", &Selectable::normalColor);
    t.field("pressedColor", &Selectable::pressedColor);
    t.field("selectedColor", &Selectable::selectedColor);
    t.field("disabledColor", &Selectable::disabledColor);
    t.op("Select", &Selectable::Select);
    t.op("SetInteractable", &Selectable::SetInteractable);
  }

  bool pressed_ = false;

 private:
  Selectable* Find(const Ref<Selectable>& explicitTarget, glm::vec2 direction) const;
};

}  // namespace engine
