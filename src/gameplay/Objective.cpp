/*
 * The mode and level pick one entry of Instructions, which goes to the label and to
 * TextTypeWritter. Closing the panel then hands over to the next button. The singletons used here
 * must be published before these methods run; TextTypeWritter does so in Awake, ahead of this
 * Start.
 */
#include "gameplay/Objective.h"

#include "frontend/Menu_Manager.h"
#include "gameplay/GameManagr_ForBus.h"
#include "gameplay/TextTypeWritter.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "route/Bus_ContollerScript.h"

namespace {

// Index into Instructions, or -1 when the label keeps its scene text.
int InstructionIndex(int mode, int levelNo) {
  if (mode == 1) return 0;
  if (mode == 2) return 1;
  // The five levels of mode 3 follow the two single entries, so level 3 reads index 4.
  if (mode == 3 && levelNo >= 1 && levelNo <= 5) return 1 + levelNo;
  return -1;
}

}  // namespace

void Objective::Start() {
  Instance = this;
  ObjectivePanel();
}

void Objective::ObjectivePanel() {
  const int index = InstructionIndex(Menu_Manager::mode, Menu_Manager::levelNo);
  if (index < 0) return;
  const std::string s = " " + Instructions[index];
  ObjectiveText->text = s;
  TextTypeWritter::Instance->m_text = s;
}

void Objective::DisableObjective() {
  gameObject().SetActive(false);
  // Forces don't move a kinematic body, so the bus stays put until isKinematic is cleared again.
  Bus_ContollerScript::Instance->Player->RequireComponent<engine::Rigidbody>().isKinematic = true;
  GameManagr_ForBus::Instance->ObjectivePanel->SetActive(false);
  if (Menu_Manager::mode == 3 && Menu_Manager::levelNo == 2) {
    GameManagr_ForBus::Instance->DoorButton->SetActive(true);
  } else {
    EngineBtn->SetActive(true);
  }
}

void Objective::Describe(engine::TypeInfo<Objective>& t) {
  t.field("ObjectiveText", &Objective::ObjectiveText);
  t.field("Instructions", &Objective::Instructions);
  t.field("EngineBtn", &Objective::EngineBtn);
  t.op("DisableObjective", &Objective::DisableObjective);
}

BUSGAME_REGISTER(Objective)
