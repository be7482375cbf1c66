// The door button of GameManagr_ForBus: the first press of a level opens the door and releases
// the level's boarding group; the second turns the same passengers into alighting walkers (in
// mode 3, eight of them in two waves of four, 2 s apart); later presses only click.
//
// The passenger arrays of the bus controller hold one element per mode and level, at
// k = 5 x (mode - 1) + (levelNo - 1):   mode 1: 0-4   mode 2: 5-9   mode 3: 10-14.
#include "frontend/Menu_Manager.h"
#include "gameplay/GameManagr_ForBus.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "route/Bus_ContollerScript.h"
#include "route/PassengerDrop.h"
#include "route/PassengerPick.h"

namespace {

bool IsLevel1To5(int levelNo) {
  return levelNo >= 1 && levelNo <= 5;
}

int GroupIndex(int mode, int levelNo) {
  return 5 * (mode - 1) + (levelNo - 1);
}

void PlayState(engine::Ref<engine::Object>& object, const char* state) {
  object->RequireComponent<engine::Animator>().Play(state);
}

// Boarding walkers of children [from, to) off, in order.
void StopBoarding(engine::Object& group, int from, int to) {
  for (int i = from; i < to; ++i)
    group.GetChild(i).RequireComponent<PassengerPick>().SetEnabled(false);
}

// Alighting walkers of children [from, to) on, in order; each starts walking next frame.
void StartAlighting(engine::Object& group, int from, int to) {
  for (int i = from; i < to; ++i)
    group.GetChild(i).RequireComponent<PassengerDrop>().SetEnabled(true);
}

void Board(GameManagr_ForBus& game, Bus_ContollerScript& bus) {
  PlayState(bus.PassengerCam, "FrontCam");
  const int mode = Menu_Manager::mode;
  const int levelNo = Menu_Manager::levelNo;
  if (mode < 1 || mode > 3) return;
  PlayState(bus.Door, "DoorOpen");
  game.DoorMusic->Play();
  bus.WelcomePassengerVoice->Play();
  if (!IsLevel1To5(levelNo)) return;
  const int k = GroupIndex(mode, levelNo);
  bus.PassengerPickUp[k]->SetActive(true);  // starts its boarding walkers
  bus.DummyPickUpPassenger[k]->SetActive(false);
  bus.DropPoint[k]->SetActive(true);
}

}  // namespace

void GameManagr_ForBus::DoorOpen() {
  Bus_ContollerScript& bus = *Bus_ContollerScript::Instance;
  bus.isDoorPress = true;
  DoorbtnSound->Play();
  DoorButton->SetActive(false);
  const int p = DoorBtnPressCounter;
  DoorBtnPressCounter = p + 1;
  if (p == 0) Board(*this, bus);
  if (DoorBtnPressCounter != 2) return;

  const int mode = Menu_Manager::mode;
  const int levelNo = Menu_Manager::levelNo;
  if (mode == 1) {
    PlayState(bus.PassengerCam2, "Drop_Cam Ani");
    PlayState(bus.Door, "DoorOpen");
    DoorMusic->Play();
    bus.DropVoice->Play();
  } else if (mode == 2 || mode == 3) {
    DoorMusic->Play();
    PlayState(bus.PassengerCam2, "Drop_Cam Ani");
    PlayState(bus.Door, "DoorOpen");
    bus.DropVoice->Play();
  }
  if (mode == 3) {
    StartSequence(Delay_Formode3());
  } else if ((mode == 1 || mode == 2) && IsLevel1To5(levelNo)) {
    engine::Object& group = *bus.PassengerPickUp[GroupIndex(mode, levelNo)];
    StopBoarding(group, 0, 4);
    StartAlighting(group, 0, 4);
  }
}

engine::Sequence GameManagr_ForBus::Delay_Formode3() {
  const int levelNo = Menu_Manager::levelNo;
  if (!IsLevel1To5(levelNo)) co_return;
  const int k = 9 + levelNo;
  StopBoarding(*Bus_ContollerScript::Instance->PassengerPickUp[k], 0, 8);
  StartAlighting(*Bus_ContollerScript::Instance->PassengerPickUp[k], 0, 4);
  co_await engine::WaitSeconds{2};
  StartAlighting(*Bus_ContollerScript::Instance->PassengerPickUp[k], 4, 8);
}

static void DescribeDoor(engine::TypeInfo<GameManagr_ForBus>& t) {
  t.op("DoorOpen", &GameManagr_ForBus::DoorOpen);
}

BUSGAME_REGISTER_MORE(GameManagr_ForBus, DescribeDoor)
