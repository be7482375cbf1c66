/*
 * Keeps the player's name in the key-value store and mirrors it on screen, with the store as the
 * link between typing and display. Start picks the opening panel once from the stored name;
 * StorName writes the store and Update reads it back every frame. The flags raised by StorName,
 * Age_ and character_ meet in Update, which reveals the save button.
 */
#include "frontend/NameTransfer.h"

#include "frontend/Menu_Manager.h"
#include "gameplay/SavedProgress.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace {

engine::KeyValueStore& Store() {
  return engine::Engine::Current().store();
}

}  // namespace

void NameTransfer::Start() {
  Instance = this;
  // Menu_Manager::Instance must be set before this runs, because both panels are reached through
  // it.
  Menu_Manager& menu = *Menu_Manager::Instance;
  if (Store().GetString(SavedProgress::name) == TheName) {
    menu.mainMenuPanel->SetActive(false);
    menu.Profile_Panel->SetActive(true);
  } else {
    menu.mainMenuPanel->SetActive(true);
    menu.Profile_Panel->SetActive(false);
    Save_Button->SetActive(true);
  }
}

void NameTransfer::Update() {
  TextDisplay->RequireComponent<engine::Text>().text = Store().GetString(SavedProgress::name);
  // Tested every frame, so the three choices may be made in any order.
  if (Name && Age && Character) Save_Button->SetActive(true);
}

// Leaves the panels as they are, since the comparison in Start isn't repeated.
void NameTransfer::StorName() {
  const std::string typed = InputField->RequireComponent<engine::InputField>().text;
  TheName = typed;
  Store().SetString(SavedProgress::name, typed);
  Name = true;
}

// Refills the entry field from the label as Update last wrote it, so typing that wasn't stored is
// dropped.
void NameTransfer::ResetName() {
  InputField->RequireComponent<engine::InputField>().SetText(
      TextDisplay->RequireComponent<engine::Text>().text);
}

// The profile panel's back control is wired in the scene; this operation is its placeholder.
void NameTransfer::BackFromPrfile() {}

void NameTransfer::Age_() {
  Age = true;
}

void NameTransfer::character_() {
  Character = true;
}

void NameTransfer::Describe(engine::TypeInfo<NameTransfer>& t) {
  t.field("TheName", &NameTransfer::TheName);
  t.field("InputField", &NameTransfer::InputField);
  t.field("TextDisplay", &NameTransfer::TextDisplay);
  t.field("Name", &NameTransfer::Name);
  t.field("Age", &NameTransfer::Age);
  t.field("Character", &NameTransfer::Character);
  t.field("Save_Button", &NameTransfer::Save_Button);
  t.op("StorName", &NameTransfer::StorName);
  t.op("ResetName", &NameTransfer::ResetName);
  t.op("BackFromPrfile", &NameTransfer::BackFromPrfile);
  t.op("Age_", &NameTransfer::Age_);
  t.op("character_", &NameTransfer::character_);
}

BUSGAME_REGISTER(NameTransfer)
