#include "route/PassengerDrop.h"

#include "frontend/Menu_Manager.h"
#include "gameplay/GameManagr_ForBus.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "route/Bus_ContollerScript.h"

engine::Sequence PassengerDrop::DisableCutScene() {
  GameManagr_ForBus::Instance->Music->gameObject().SetActive(Menu_Manager::mode != 1);
  Bus_ContollerScript::Instance->FinishParticles->SetActive(true);
  Bus_ContollerScript::Instance->PassengerCam->SetActive(false);
  co_await engine::NextFrame{};
  engine::Time::timeScale = 1;
  GameManagr_ForBus::Instance->LevelComplete();
  SetEnabled(false);
}

void PassengerDrop::Describe(engine::TypeInfo<PassengerDrop>& t) {
  DescribeWalker(t);
}

BUSGAME_REGISTER(PassengerDrop)
