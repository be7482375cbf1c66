#include "gameplay/Level_Manager.h"

#include "frontend/Menu_Manager.h"
#include "gameplay/Bus_Load.h"
#include "gameplay/GameManagr_ForBus.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/CameraRig.h"

void Level_Manager::Awake() {
  Instance = this;
  // Due in the first frame after every Start of the scene and before any Update: the placement
  // needs the bus loader and the level flow controller to have published themselves.
  Invoke([this] { selectLevel(); }, 0);
}

void Level_Manager::selectLevel() {
  const int mode = Menu_Manager::mode;
  const int L = Menu_Manager::levelNo;
  if (mode == 1) {
    Environment->SetActive(true);
    TrafficAll_Components->SetActive(true);
    ShowOnly(levels, L);
    PlaceChosenBus(PlayerPos);
  }
  if (mode == 2) {
    Environment->SetActive(true);
    TrafficAll_Components->SetActive(true);
    ShowOnly(levelsTwo, L);
    PlaceChosenBus(PlayerPosTwo);
  }
  if (mode == 3) {
    Offroad_Environment->SetActive(true);
    TrafficAll_Components->SetActive(false);
    ShowOnly(levelsThree, L);
    // No bus model drives in level 3 of mode 3. Like a placement, this is done per start marker.
    if (L == 3 && !PlayerPosThree.empty()) {
      Bus_Load::Instance->Bus_1->SetActive(false);
      Bus_Load::Instance->Bus_2->SetActive(false);
      Bus_Load::Instance->Bus_3->SetActive(false);
    }
    if (L != 3) PlaceChosenBus(PlayerPosThree);
  }
}

void Level_Manager::ShowOnly(Objects& levelObjects, int levelNo) {
  for (auto& level : levelObjects) level->SetActive(false);
  levelObjects[levelNo - 1]->SetActive(true);
}

// The placement is made once per start marker of the mode, so a mode without markers places
// nothing; every repetition does the same, so one placement stands for all of them.
void Level_Manager::PlaceChosenBus(Objects& markers) {
  if (markers.empty()) return;
  const int C = Menu_Manager::carNumber;
  Bus_Load& loader = *Bus_Load::Instance;
  engine::Object& marker = *markers[Menu_Manager::levelNo - 1];
  if (C == 1) PlaceBus(*loader.Bus_1, marker);
  if (C == 2) {
    PlaceBus(*loader.Bus_2, marker);
    loader.Cam->distance = 22.0f;
  }
  if (C == 3) {
    PlaceBus(*loader.Bus_3, marker);
    loader.Cam->distance = 19.27f;
    loader.Cam->height = 5.3f;
  }
}

void Level_Manager::PlaceBus(engine::Object& bus, engine::Object& marker) {
  bus.SetActive(true);
  // The seat and drop points of the passengers ride with the driven bus.
  engine::Object& points = *GameManagr_ForBus::Instance->Sit_Drop_Points;
  points.SetParent(&bus);
  points.transform().localPosition = {0.0f, 0.0f, 0.0f};
  bus.transform().SetPosition(marker.transform().position());
  bus.transform().SetRotation(marker.transform().rotation());
}

void Level_Manager::Describe(engine::TypeInfo<Level_Manager>& t) {
  t.field("levels", &Level_Manager::levels);
  t.field("levelsTwo", &Level_Manager::levelsTwo);
  t.field("levelsThree", &Level_Manager::levelsThree);
  t.field("PlayerPos", &Level_Manager::PlayerPos);
  t.field("PlayerPosTwo", &Level_Manager::PlayerPosTwo);
  t.field("PlayerPosThree", &Level_Manager::PlayerPosThree);
  t.field("Environment", &Level_Manager::Environment);
  t.field("Offroad_Environment", &Level_Manager::Offroad_Environment);
  t.field("TrafficAll_Components", &Level_Manager::TrafficAll_Components);
}

BUSGAME_REGISTER(Level_Manager)
