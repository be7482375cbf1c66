#pragma once
// FocusNavigation: where keyboard and gamepad focus is and how it moves (UiSystem asks it before
// and after the frame's keys act).
//
// Settle puts the focus where it belongs:
//   a scope opened since the last look: its default control (FocusScope)
//   the focused control still can take focus and is within reach: it stays
//   otherwise, in turn: the control the latest closed scope remembered, the control of the modal
//     scope in front nearest to where the lost focus was (a buy button that replaces a select
//     button in the same place), that scope's default control; with no modal scope open the
//     focus is dropped (the driving view has no focus until the player asks for it with Tab)
// Step is Tab: the next (or previous) control in creation order, the order the scene lists
// them; with nothing focused the first (or last); at the end it stays. Move is an arrow key or
// the D-pad: the neighbour on screen in that direction (Selectable's navigation).
// Within reach: inside the newest open modal scope, or anywhere while none is open.
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/ui/UiBox.h"

namespace engine {

class EventSystem;
class Object;
class Selectable;

class FocusNavigation {
 public:
  // Interactable, enabled on an active object, navigation not "None", laid out under a canvas.
  static bool CanFocus(const Selectable& control);
  static bool WithinReach(const Object& object);

  void Settle(EventSystem& events);
  void Step(EventSystem& events, bool forward);
  void Move(EventSystem& events, glm::vec2 direction);

 private:
  // rect: the control's rect on screen when the caller has laid it out already.
  void Focus(EventSystem& events, Selectable* control, const std::optional<UiBox>& rect = {});

  std::uint64_t seenOpening_ = 0;  // the newest scope opening Settle has acted on
  std::optional<UiBox> lastRect_;  // where the focused control was at the last look
};

}  // namespace engine
