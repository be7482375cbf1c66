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
  system->SetSelectedGameObject(&firstInput->gameObject());
}

// The first matching case only. Tab (Left Shift held: backwards) moves the focus through the
// engine's focus navigation (UiSystem), the same in every scene and panel, so here a Tab only
// keeps its frame's Return from logging.
void ChangeInput::Update() {
  if (Input::GetKeyDown(Key::Tab)) return;
  if (Input::GetKeyDown(Key::Return)) engine::Log::Info("Button pressed!");
}
