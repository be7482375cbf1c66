#pragma once
// FocusScope: a panel (or a control group that appears on its own, like a play button shown once
// a choice is made) as keyboard and gamepad focus sees it. When it opens (becomes active and
// enabled) it remembers the focus of the moment and asks for the focus on its default control:
// the control of it that last had the focus (a panel the player comes back to has the focus
// where the player left it), else firstSelected, else its first control (creation order, the
// order the scene lists them), whichever can take the focus first. When it closes, the focus
// goes back to the control remembered at its opening if the focus has nowhere else to be. While a
// modal scope is the newest open one, focus moves only among its controls and hotkeys of buttons
// outside it do not press them (a panel over the driving controls keeps the arrow keys for its own
// buttons). FocusNavigation does the moving.
//
// A scope that has just opened ignores confirm presses (Return, keypad Enter, the pad's A that
// the window feeds as Return) for kConfirmGuard of unscaled time: the second press of a double
// tap meant for what came before (a cut scene's skip, the button that opened the panel) does not
// also press the new panel's control the player has not seen yet.
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Selectable.h"

namespace engine {

class FocusScope : public Behaviour {
 public:
  ~FocusScope() override;

  // How long (unscaled seconds) a newly opened scope ignores confirm presses.
  static constexpr double kConfirmGuard = 0.3;

  Ref<Selectable> firstSelected;
  bool modal = true;

  // The control that gets the focus when the scope opens (null when none can take it).
  Selectable* DefaultControl() const;
  // The focus is on this control of the scope now.
  void Remember(Selectable& control) { lastFocused_ = &control; }
  // Whether the object is this scope's own or lies below it.
  bool Contains(const Object& object) const;
  // Increases with every opening, across scopes: the newest open scope has the highest.
  std::uint64_t openedAt() const { return openedAt_; }
  // The focus when the scope opened.
  Object* returnTo() const { return returnTo_.get(); }
  // Whether the object lies in an open scope that opened less than kConfirmGuard ago (a confirm
  // press on it does nothing).
  static bool JustOpened(const Object& object);

  void OnEnable() override;
  void OnDisable() override;

  // The open scopes (active and enabled), the newest opening last.
  static const std::vector<FocusScope*>& Open();
  // The newest open scope, or null.
  static FocusScope* Newest();
  // The newest open modal scope, or null.
  static FocusScope* TopModal();
  // The focus that closed scopes remembered, the latest closing last; the reader clears it.
  static std::vector<Ref<Object>>& Returns();

  static void Describe(TypeInfo<FocusScope>& t);

 private:
  std::uint64_t openedAt_ = 0;
  double openedRealtime_ = 0;  // Time::realtimeSinceStartup at the opening
  Ref<Object> returnTo_;
  Ref<Selectable> lastFocused_;
};

}  // namespace engine
