#pragma once
// The player profile: stores the typed name under "name", shows the stored name, and at the
// menu's first frame puts the profile panel in place of the main menu while the stored name
// still equals the preset TheName (on a fresh install: no name entered yet). The save button
// shows once the name is stored and the age and character choices are made in this visit.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class NameTransfer : public engine::Behaviour {
 public:
  static inline engine::Ref<NameTransfer> Instance;  // set at the first frame

  std::string TheName;                      // preset name; the stored name once one is stored
  engine::Ref<engine::Object> InputField;   // carries the name-entry field
  engine::Ref<engine::Object> TextDisplay;  // carries the text that shows the stored name
  bool Name = false;                        // the name was stored in this visit
  bool Age = false;                         // the age choice was made in this visit
  bool Character = false;                   // the character choice was made in this visit
  engine::Ref<engine::Object> Save_Button;  // shown here, never hidden here

  void StorName();
  void ResetName();
  void BackFromPrfile();
  void Age_();
  void character_();

  void Start() override;
  void Update() override;

  static void Describe(engine::TypeInfo<NameTransfer>& t);
};
