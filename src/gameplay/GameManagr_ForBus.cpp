#include "gameplay/GameManagr_ForBus.h"

#include <string>
#include <utility>

#include "ads/AdsController.h"
#include "frontend/Menu_Manager.h"
#include "gameplay/CoinsAdOffer.h"
#include "gameplay/PlayerSettings.h"
#include "gameplay/SavedProgress.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/music/MusicPlayer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/CountText.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/Dashboard.h"
#include "platform/vehicle/MobileControls.h"
#include "platform/vehicle/OnScreenInput.h"

void GameManagr_ForBus::Start() {
  engine::Application::targetFrameRate = 0;
  Instance = this;
  engine::Time::timeScale = 1.0f;
  // Every level starts in the steering-wheel scheme, whatever the menu stored.
  engine().store().SetInt(SavedProgress::control, 1);
  engine::MobileControls::mode = engine::MobileControls::Mode::SteeringWheel;
  SteeringBG->SetActive(true);
  DoorBtnPressCounter = 0;
  // The player's saved levels (the menu's or an earlier level's), from the first frame on.
  musicVolume = PlayerSettings::Music(engine().store(), musicVolume);
  SfxVolume = PlayerSettings::Sound(engine().store());
  PlayerSettings::ApplyGraphics(engine().store());
  playedMode_ = Menu_Manager::mode;
  playedLevel_ = Menu_Manager::levelNo;
  practiceRun_ = !SavedProgress::IsOpen(engine().store(), playedMode_, playedLevel_);
  ObjectivePanel->SetActive(true);
  Morv_Music->RequireComponent<engine::MusicPlayer>().volume = 0.2f;
  if (AdsController* ads = AdsController::Instance.get()) {
    ads->HideAllBanners_Main();
    ads->ShowBannerAd_Main(1);
  }
}

void GameManagr_ForBus::ControlActive() {
  ControlBtns->SetActive(true);
  gameObject().RequireComponent<engine::OnScreenInput>().SetEnabled(true);
  gameObject().RequireComponent<engine::Dashboard>().SetEnabled(true);
}

void GameManagr_ForBus::ControlDisable() {
  gameObject().RequireComponent<engine::OnScreenInput>().SetEnabled(false);
  gameObject().RequireComponent<engine::Dashboard>().SetEnabled(false);
  ControlBtns->SetActive(false);
}

bool GameManagr_ForBus::BeginLeaving() {
  if (leaving_) return false;
  leaving_ = true;
  return true;
}

// A second press while the scene is being left (a double tap, or Restart after Next) does
// nothing: the level is left once, to where the first press chose.
void GameManagr_ForBus::Restart() {
  if (!BeginLeaving()) return;
  engine::Time::timeScale = 1.0f;
  StartSequence(Restart_Delay());
}

void GameManagr_ForBus::Menu() {
  if (!BeginLeaving()) return;
  engine::Time::timeScale = 1.0f;
  StartSequence(Menu_Delay());
}

void GameManagr_ForBus::Next() {
  if (leaving_) return;
  engine::Time::timeScale = 1.0f;
  if (Menu_Manager::levelNo <= 4) {
    BeginLeaving();
    Menu_Manager::levelNo += 1;
    StartSequence(Restart_Delay());
  } else if (Menu_Manager::levelNo == 5) {
    BeginLeaving();
    StartSequence(Menu_Delay());
  }
}

void GameManagr_ForBus::StartRouteSequence(engine::Sequence sequence) {
  StartSequence(std::move(sequence));
}

void GameManagr_ForBus::FinalVolumeReached() {
  finalVolumeReached_ = true;
}

bool GameManagr_ForBus::TimeLimitApplies() const {
  return !finalVolumeReached_ && levelEnd_ == LevelEnd::None;
}

// A level ends once: a completion after a failure, or a second completion (each alighting
// passenger reports one), changes nothing. A level that ends while paused closes the pause.
void GameManagr_ForBus::LevelComplete() {
  if (levelEnd_ != LevelEnd::None) return;
  levelEnd_ = LevelEnd::Complete;
  EndPause();
  gameObject().RequireComponent<engine::OnScreenInput>().SetEnabled(false);
  SetDrivingCamera(true);
  StartSequence(loadComplete());
}

// A failure after a completion changes nothing, except that a caller that froze the game to fail
// it (the level timer) gets the time scale back. A hurdle hit again fails the level again.
void GameManagr_ForBus::LevelFail() {
  if (levelEnd_ == LevelEnd::Complete) {
    engine::Time::timeScale = 1.0f;
    return;
  }
  if (levelEnd_ == LevelEnd::None) failReason_.clear();
  levelEnd_ = LevelEnd::Failed;
  EndPause();
  gameObject().RequireComponent<engine::OnScreenInput>().SetEnabled(false);
  SetDrivingCamera(true);
  StartSequence(loadFail());
}

// The reason is kept only from the failure that ends the level: a later one (the timer running
// out under a failed panel) does not change what the panel says.
void GameManagr_ForBus::LevelFailBecause(const std::string& reason) {
  const bool first = levelEnd_ == LevelEnd::None;
  LevelFail();
  if (first && levelEnd_ == LevelEnd::Failed) failReason_ = reason;
}

engine::Sequence GameManagr_ForBus::loadComplete() {
  co_await engine::WaitSeconds{0};
  levelCompletePanel->SetActive(true);
  ResultCamera->SetActive(true);
  // Once per level (a level ends once), for the level that was started.
  if (practiceRun_)
    engine::Log::Info("Practice run: mode " + std::to_string(playedMode_) + " level " +
                      std::to_string(playedLevel_) +
                      " is not open in the save; no progress or coins stored");
  else if (SavedProgress::UnlockLevel(engine().store(), playedMode_, playedLevel_))
    if (CoinsAdOffer* offer = CoinsAd.get()) offer->Offer(SavedProgress::CompletionReward);
  // The panel always counts to 2000, whatever the unlock rule paid.
  engine::CountText(*Total_Coins, 0, 2000, 2.0f, [] {});
}

engine::Sequence GameManagr_ForBus::loadFail() {
  // The level timer fails a level at time scale 0; the panel's wait must run.
  engine::Time::timeScale = 1.0f;
  co_await engine::WaitSeconds{0};
  levelFailPanel->SetActive(true);
  if (engine::Text* reason = FailReason.get()) reason->text = failReason_;
  ResultCamera->SetActive(true);
  engine::CountText(*Total_CoinsF, 5000, 0, 2.0f, [] {});
}

// Leaving a level: the interstitial's countdown holds the time scale at 0, so the 0.3 s of game
// time, and with it the scene load, come only after the countdown.
engine::Sequence GameManagr_ForBus::Restart_Delay() {
  if (AdsController* ads = AdsController::Instance.get()) {
    ads->HideAllBanners_Main();
    ads->ShowInterstitialAd_Loading_Main();
  }
  co_await engine::WaitSeconds{0.3};
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

engine::Sequence GameManagr_ForBus::Menu_Delay() {
  if (AdsController* ads = AdsController::Instance.get()) {
    ads->HideAllBanners_Main();
    ads->ShowInterstitialAd_Loading_Main();
  }
  co_await engine::WaitSeconds{0.3};
  engine::SceneManager::LoadScene("Menu_Manager");
}

void GameManagr_ForBus::Describe(engine::TypeInfo<GameManagr_ForBus>& t) {
  t.field("pausePanel", &GameManagr_ForBus::pausePanel);
  t.field("levelFailPanel", &GameManagr_ForBus::levelFailPanel);
  t.field("levelCompletePanel", &GameManagr_ForBus::levelCompletePanel);
  t.field("ControlBtns", &GameManagr_ForBus::ControlBtns);
  t.field("ResultCamera", &GameManagr_ForBus::ResultCamera);
  t.field("ObjectivePanel", &GameManagr_ForBus::ObjectivePanel);
  t.field("VehicleCanvas", &GameManagr_ForBus::VehicleCanvas);
  t.field("Music", &GameManagr_ForBus::Music);
  t.field("DoorbtnSound", &GameManagr_ForBus::DoorbtnSound);
  t.field("DoorMusic", &GameManagr_ForBus::DoorMusic);
  t.field("StartEngineMessage", &GameManagr_ForBus::StartEngineMessage);
  t.field("horn", &GameManagr_ForBus::horn);
  t.field("Brake_Thus", &GameManagr_ForBus::Brake_Thus);
  t.field("musicVolume", &GameManagr_ForBus::musicVolume);
  t.field("SfxVolume", &GameManagr_ForBus::SfxVolume);
  t.field("BlackImage", &GameManagr_ForBus::BlackImage);
  t.field("SteeringBG", &GameManagr_ForBus::SteeringBG);
  t.field("DoorButton", &GameManagr_ForBus::DoorButton);
  t.field("Total_Coins", &GameManagr_ForBus::Total_Coins);
  t.field("Total_CoinsF", &GameManagr_ForBus::Total_CoinsF);
  t.field("Morv_Music", &GameManagr_ForBus::Morv_Music);
  t.field("All_Messages", &GameManagr_ForBus::All_Messages);
  t.field("Sit_Drop_Points", &GameManagr_ForBus::Sit_Drop_Points);
  t.field("FailReason", &GameManagr_ForBus::FailReason);
  t.field("CoinsAd", &GameManagr_ForBus::CoinsAd);
  t.op("ControlActive", &GameManagr_ForBus::ControlActive);
  t.op("ControlDisable", &GameManagr_ForBus::ControlDisable);
  t.op("Restart", &GameManagr_ForBus::Restart);
  t.op("Menu", &GameManagr_ForBus::Menu);
  t.op("Next", &GameManagr_ForBus::Next);
  t.op("LevelComplete", &GameManagr_ForBus::LevelComplete);
  t.op("LevelFail", &GameManagr_ForBus::LevelFail);
  t.op("LevelFailBecause", &GameManagr_ForBus::LevelFailBecause);
}

BUSGAME_REGISTER(GameManagr_ForBus)
