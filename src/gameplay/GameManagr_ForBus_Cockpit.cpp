// The cockpit side of the level flow controller: pause and resume, the engine button's hand-over
// to driving, the control scheme (steering wheel or arrow buttons), the drag tweak of the pedal
// and arrow buttons, the cockpit sounds and the music and effects volumes.
#include "frontend/Menu_Manager.h"
#include "gameplay/Bus_Load.h"
#include "gameplay/GameManagr_ForBus.h"

#include "gameplay/PlayerSettings.h"
#include "gameplay/SavedProgress.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/music/MusicPlayer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/MobileControls.h"
#include "route/Bus_ContollerScript.h"

namespace {

constexpr float kSteerAssist = 0.02f;  // steering-assist strength once driving begins
constexpr float kDragGasHeld = 0.05f;
constexpr float kDragCoasting = 0.35f;  // the bus slows when the accelerator is let go
constexpr float kDragArrowHeld = 0.2f;
constexpr float kDragArrowReleased = 0.05f;
constexpr float kLevelMusic = 0.2f;  // the level's music level while the save has none

// The bus, looked up at each use.
engine::Object& Bus() {
  return *Bus_ContollerScript::Instance->Player;
}

engine::Rigidbody& BusBody() {
  return Bus().RequireComponent<engine::Rigidbody>();
}

void DescribeCockpit(engine::TypeInfo<GameManagr_ForBus>& t) {
  t.op("Pause", &GameManagr_ForBus::Pause);
  t.op("Resume", &GameManagr_ForBus::Resume);
  t.op("EngineStartCalling", &GameManagr_ForBus::EngineStartCalling);
  t.op("Steering", &GameManagr_ForBus::Steering);
  t.op("Buttons_Arrow", &GameManagr_ForBus::Buttons_Arrow);
  t.op("ChangeControl", &GameManagr_ForBus::ChangeControl);
  t.op("GasPress", &GameManagr_ForBus::GasPress);
  t.op("GasRelease", &GameManagr_ForBus::GasRelease);
  t.op("ArrowButtonPress", &GameManagr_ForBus::ArrowButtonPress);
  t.op("ArrowButtonRelease", &GameManagr_ForBus::ArrowButtonRelease);
  t.op("EngineSound", &GameManagr_ForBus::EngineSound);
  t.op("HornPlay", &GameManagr_ForBus::HornPlay);
  t.op("Brake_Sound", &GameManagr_ForBus::Brake_Sound);
  t.op("SetVolume", &GameManagr_ForBus::SetVolume);
  t.op("SetSfx", &GameManagr_ForBus::SetSfx);
}

}  // namespace

BUSGAME_REGISTER_MORE(GameManagr_ForBus, DescribeCockpit)

// The panel shows one frame later; the time scale stays as it is, so the rest of the scene and
// game-time waits go on while the bus object is inactive (the route's sequences run on this
// controller, so the pause ends none of them). Once the level has ended, or while it is being
// left, there is no pause: its result panel or the loading countdown is the one modal.
void GameManagr_ForBus::Pause() {
  if (levelEnd_ != LevelEnd::None || leaving_) return;
  StartSequence(loadPaused());
}

engine::Sequence GameManagr_ForBus::loadPaused() {
  co_await engine::WaitSeconds{0};
  if (levelEnd_ != LevelEnd::None || leaving_) co_return;  // ended in the frame between
  pausePanel->SetActive(true);
  // A deactivated body leaves the physics world and comes back at rest: keep its speed.
  if (Bus().activeSelf()) pausedVelocity_ = BusBody().velocity();
  Bus().SetActive(false);
  // The pause's own view: the level's choice (drivingCamera_) comes back with Resume.
  Bus_Load::Instance->DrivingCamera().SetEnabled(true);
}

void GameManagr_ForBus::OnEnable() {
  engine::Ref<GameManagr_ForBus> self(this);
  focusListener_ = engine::Application::AddFocusListener([self](bool focused) {
    // Only while the player drives: the controls show, no panel is up, the level goes on.
    GameManagr_ForBus* g = self.get();
    if (focused || !g || g->levelEnd_ != LevelEnd::None) return;
    if (!g->ControlBtns || !g->ControlBtns->activeInHierarchy()) return;
    if (g->pausePanel && g->pausePanel->activeSelf()) return;
    g->Pause();
  });
}

void GameManagr_ForBus::OnDisable() {
  engine::Application::RemoveFocusListener(focusListener_);
  focusListener_ = 0;
}

void GameManagr_ForBus::Resume() {
  engine::Time::timeScale = 1.0f;
  EndPause();
}

void GameManagr_ForBus::EndPause() {
  if (!pausePanel->activeSelf()) return;
  pausePanel->SetActive(false);
  Bus().SetActive(true);
  BusBody().SetVelocity(pausedVelocity_);  // the bus drives on as fast as it was paused
  // The bus's own cameras came back enabled last, in front of the driving camera: the level's
  // driving view, chosen after them, goes in front again.
  engine::Camera& driving = Bus_Load::Instance->DrivingCamera();
  driving.SetEnabled(false);
  driving.SetEnabled(drivingCamera_);
}

void GameManagr_ForBus::SetDrivingCamera(bool on) {
  drivingCamera_ = on;
  if (!Paused()) Bus_Load::Instance->DrivingCamera().SetEnabled(on);
}

bool GameManagr_ForBus::Paused() const {
  return pausePanel && pausePanel->activeSelf();
}

void GameManagr_ForBus::EngineStartCalling() {
  ControlActive();
  BusBody().isKinematic = false;
  Bus().RequireComponent<engine::CarController>().steerHelperAngularVelStrength = kSteerAssist;
}

void GameManagr_ForBus::Steering() {
  engine::Log::Info("Switch Control");
  engine().store().SetInt(SavedProgress::control, 1);
  engine::MobileControls::mode = engine::MobileControls::Mode::SteeringWheel;
  SteeringBG->SetActive(true);
}

void GameManagr_ForBus::Buttons_Arrow() {
  engine().store().SetInt(SavedProgress::control, 0);
  engine::MobileControls::mode = engine::MobileControls::Mode::Buttons;
  SteeringBG->SetActive(false);
}

// A stored value other than 0 or 1 leaves everything as it is.
void GameManagr_ForBus::ChangeControl() {
  const int control = engine().store().GetInt(SavedProgress::control);
  if (control == 0) Steering();
  if (control == 1) Buttons_Arrow();
}

void GameManagr_ForBus::GasPress() {
  BusBody().drag = kDragGasHeld;
}

void GameManagr_ForBus::GasRelease() {
  BusBody().drag = kDragCoasting;
}

void GameManagr_ForBus::ArrowButtonPress() {
  BusBody().drag = kDragArrowHeld;
}

// Not the drag from before the press: an arrow released while coasting leaves the low drag.
void GameManagr_ForBus::ArrowButtonRelease() {
  BusBody().drag = kDragArrowReleased;
}

void GameManagr_ForBus::EngineSound() {
  StartEngineMessage->Play();
}

void GameManagr_ForBus::HornPlay() {
  horn->Play();
}

// The off-road mode's third level has no brake sound: pressing the brake silences it.
void GameManagr_ForBus::Brake_Sound() {
  if (Menu_Manager::mode == 3 && Menu_Manager::levelNo == 3)
    Brake_Thus->Stop();
  else
    Brake_Thus->Play();
}

void GameManagr_ForBus::SetVolume(float vol) {
  musicVolume = vol;
  PlayerSettings::SetMusic(engine().store(), vol > 0, vol);
}

void GameManagr_ForBus::SetSfx(float vol) {
  SfxVolume = vol;
  PlayerSettings::SetSound(engine().store(), vol > 0, vol);
}

void GameManagr_ForBus::Update() {
  StepVolume();
}

// The levels in force reach the music and the listener; the sliders store them.
void GameManagr_ForBus::StepVolume() {
  Music->volume = musicVolume;
  // The route's scripts set the music player's volume (0 in a cut scene, 0.2 after): the
  // player's level scales what they set, 1 at the level's own 0.2.
  Morv_Music->RequireComponent<engine::MusicPlayer>().gain = musicVolume / kLevelMusic;
  engine::AudioListener::volume = SfxVolume;
}
