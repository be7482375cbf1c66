/*
 * Copies the store's save status to the label on its own object, with the first letter raised.
 */
#include "frontend/SaveNotice.h"

#include <cctype>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"

void SaveNotice::Update() {
  std::string status = engine::Engine::Current().store().SaveStatus();
  // An empty status has no first character to raise.
  if (!status.empty()) status[0] = static_cast<char>(std::toupper(status[0]));
  auto& label = gameObject().RequireComponent<engine::Text>();
  // An unchanged status leaves the label untouched.
  if (label.text != status) label.text = status;
}

void SaveNotice::Describe(engine::TypeInfo<SaveNotice>&) {}

BUSGAME_REGISTER(SaveNotice)
