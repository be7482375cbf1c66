#include "gameplay/ChangeInput.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

using engine::Input;
using engine::Key;

void ChangeInput::Describe(engine::TypeInfo<ChangeInput>& t) {
  t.field("firstInput", &ChangeInput::firstInput);
}
BUSGAME_REGISTER(ChangeInput)

void ChangeInput::Start() {
  system = engine::EventSystem::current();
  firstInput->Select();
}

// The first matching case only. With nothing focused (the player clicked beside every control)
// Tab has nowhere to move from and does nothing.
void ChangeInput::Update() {
  const bool tab = Input::GetKeyDown(Key::Tab);
  if (tab) {
    engine::Selectable* current = system->currentSelected();
    if (!current) return;
    engine::Selectable* next = Input::GetKey(Key::LeftShift) ? current->FindSelectableOnUp()
                                                             : current->FindSelectableOnDown();
    if (next) next->Select();
  } else if (Input::GetKeyDown(Key::Return)) {
    engine::Log::Info("Button pressed!");
  }
}
