#include "route/CutScenemanager.h"

#include <vector>

#include "frontend/Menu_Manager.h"
#include "gameplay/GameManagr_ForBus.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/music/MusicPlayer.h"
#include "route/Bus_ContollerScript.h"
#include "route/CutSceneSkip.h"

namespace {

GameManagr_ForBus& Game() {
  return *GameManagr_ForBus::Instance;
}

void TakeScreen() {
  Game().ObjectivePanel->SetActive(false);
  Game().ControlBtns->SetActive(false);
  Game().SetDrivingCamera(false);
}

// Seconds each cut-scene child is shown, in order; empty: the mode or level has no cut scene.
std::vector<double> Shots(int mode, int levelNo) {
  if (mode == 1 || mode == 2) return {15};
  if (mode == 3) {
    if (levelNo == 1) return {8, 10};
    if (levelNo == 2) return {20};
    if (levelNo == 3) return {8};
    if (levelNo == 4) return {16};
    if (levelNo == 5) return {8, 10};
  }
  return {};
}

bool HasCutScene(int mode) {
  return mode >= 1 && mode <= 3;
}

}  // namespace

void CutScenemanager::Awake() {
  if (GameManagr_ForBus::Instance && HasCutScene(Menu_Manager::mode)) TakeScreen();
}

void CutScenemanager::Start() {
  StartSequence(CutScenes());
}

engine::Sequence CutScenemanager::CutScenes() {
  const int mode = Menu_Manager::mode;
  const int levelNo = Menu_Manager::levelNo;
  if (!HasCutScene(mode)) co_return;
  TakeScreen();
  const std::vector<double> shots = Shots(mode, levelNo);
  if (shots.empty()) co_return;  // mode 3 outside levels 1 to 5: the screen stays taken

  // Skipped, every wait below is over at once: the steps after it run in the frame of the skip.
  const CutSceneSkip::Scene scene;
  for (int i = 0; i < static_cast<int>(shots.size()); ++i) {
    gameObject().GetChild(i).SetActive(true);
    for (const double due = engine::Time::time + shots[i]; !scene.Over(due);)
      co_await engine::NextFrame{};
    Game().BlackImage->SetActive(true);
    for (const double due = engine::Time::time + 2; !scene.Over(due);) co_await engine::NextFrame{};
    Game().BlackImage->SetActive(false);
    gameObject().GetChild(i).SetActive(false);
  }

  if (mode == 3 && levelNo == 2) {
    // The level begins at a stop: the second cut-scene object stays, the boarding camera shows,
    // and the objective panel leads to the door button.
    gameObject().GetChild(1).SetActive(true);
    Game().Morv_Music->RequireComponent<engine::MusicPlayer>().volume = 0;
    Bus_ContollerScript::Instance->PassengerCam->SetActive(true);
    Game().ControlDisable();
    Game().ObjectivePanel->SetActive(true);
    co_return;
  }
  Game().SetDrivingCamera(true);
  Game().ObjectivePanel->SetActive(true);
}

void CutScenemanager::Describe(engine::TypeInfo<CutScenemanager>&) {}

BUSGAME_REGISTER(CutScenemanager)
