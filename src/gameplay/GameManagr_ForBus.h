#pragma once
// The level flow controller of the gameplay scene. It starts a level, switches the on-screen
// driving controls on and off, shows the complete and failed panels with their coin counters,
// applies the unlock rule on completion and leaves the scene (restart, next level, menu) through
// the advertising calls. It also holds the pause panel and cockpit controls and the door
// sequence. A level ends once: the first of LevelComplete and LevelFail decides how, the unlock
// rule runs at most once, for the mode and level that were started, and a level that the save
// had not opened is a practice run that stores nothing. A level is left once: while leaving,
// Next, Restart and Menu do nothing. At most one of the pause, complete and failed panels is up:
// the pause is unavailable once the level has ended, and a level that ends while paused closes
// the pause first. Beyond that the level's state is which panel shows and which timed sequence
// runs.
//
// Lives on the same object as the vehicle package's on-screen input and dashboard display.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

class CoinsAdOffer;

class GameManagr_ForBus : public engine::Behaviour {
 public:
  // Scene data, in declaration order.
  engine::Ref<engine::Object> pausePanel;
  engine::Ref<engine::Object> levelFailPanel;
  engine::Ref<engine::Object> levelCompletePanel;
  engine::Ref<engine::Object> ControlBtns;   // on-screen driving buttons
  engine::Ref<engine::Object> ResultCamera;  // shown behind both result panels
  engine::Ref<engine::Object> ObjectivePanel;
  engine::Ref<engine::Object> VehicleCanvas;  // carries the on-screen input and dashboard
  engine::Ref<engine::AudioSource> Music;
  engine::Ref<engine::AudioSource> DoorbtnSound;
  engine::Ref<engine::AudioSource> DoorMusic;
  engine::Ref<engine::AudioSource> StartEngineMessage;
  engine::Ref<engine::AudioSource> horn;
  engine::Ref<engine::AudioSource> Brake_Thus;
  float musicVolume = 0.2f;  // the level's music; the saved level from the start-up on
  float SfxVolume = 1.0f;    // global listener volume; the saved one from the start-up on
  engine::Ref<engine::Object> BlackImage;  // full-screen black used for fades
  engine::Ref<engine::Object> SteeringBG;  // on-screen steering wheel graphic
  engine::Ref<engine::Object> DoorButton;
  engine::Ref<engine::Text> Total_Coins;                         // counter on the complete panel
  engine::Ref<engine::Text> Total_CoinsF;                        // counter on the failed panel
  engine::Ref<engine::Object> Morv_Music;                        // carries the music player
  engine::SceneArray<engine::Ref<engine::Object>> All_Messages;  // route messages 0 to 6
  engine::Ref<engine::Object> Sit_Drop_Points;  // seat and drop points, moved onto the bus
  // The failed panel's line that says why the level failed (optional: empty, no line shows).
  engine::Ref<engine::Text> FailReason;
  // The complete panel's rewarded-ad offer, made when the completion paid (optional).
  engine::Ref<CoinsAdOffer> CoinsAd;

  // The controller of the loaded gameplay scene, published at start-up. Never cleared.
  static inline engine::Ref<GameManagr_ForBus> Instance;
  // Door presses in this level: 0 at start-up, 1 after boarding, 2 after alighting.
  static inline int DoorBtnPressCounter = 0;

  // Level flow.
  void ControlActive();
  void ControlDisable();
  void Restart();
  void Menu();
  void Next();
  void LevelComplete();
  void LevelFail();
  // LevelFail with the words the failed panel shows for it ("Time is up.").
  void LevelFailBecause(const std::string& reason);

  // Pause and cockpit.
  void Pause();
  void Resume();
  void EngineStartCalling();
  void Steering();
  void Buttons_Arrow();
  void ChangeControl();
  void GasPress();
  void GasRelease();
  void ArrowButtonPress();
  void ArrowButtonRelease();
  void EngineSound();
  void HornPlay();
  void Brake_Sound();
  void SetVolume(float vol);
  void SetSfx(float vol);

  // Door and boarding.
  void DoorOpen();

  // Runs a sequence of the level's route (a bus controller's entry or exit, a walker's arrival)
  // on this controller, whose object no pause deactivates: the pause deactivates the bus, and the
  // engine ends every sequence of a deactivated object. The behaviour whose sequence it is must
  // live as long as the scene (the bus controller and the walkers do).
  void StartRouteSequence(engine::Sequence sequence);
  // The bus reached the level's final volume ("Complete___" or the "Drop" stop): from now on the
  // time limit no longer fails the level.
  void FinalVolumeReached();
  // False once the final volume is reached or the level has ended.
  bool TimeLimitApplies() const;
  // Turns the driving camera on or off for the level (off: a stop's, the finish's or a cut
  // scene's camera shows). The pause shows the driving view whatever the level chose; the
  // level's choice, also one made while paused, comes back with Resume.
  void SetDrivingCamera(bool on);
  // The pause panel is up (the pause button's or the automatic pause on focus loss).
  bool Paused() const;

  void Start() override;
  // While enabled, losing the window's focus during driving opens the pause panel.
  void OnEnable() override;
  void OnDisable() override;
  // Per frame: the volume step, nothing else.
  void Update() override;

  static void Describe(engine::TypeInfo<GameManagr_ForBus>& t);

 private:
  int focusListener_ = 0;
  // How this level ended: the first of LevelComplete and LevelFail decides.
  enum class LevelEnd { None, Complete, Failed };
  LevelEnd levelEnd_ = LevelEnd::None;
  std::string failReason_;  // what the failed panel says, from the failure that ended the level
  bool leaving_ = false;    // Next, Restart or Menu started leaving the scene
  bool finalVolumeReached_ = false;
  // The level that was started; Next raises the selection state before the level is left.
  int playedMode_ = 0;
  int playedLevel_ = 0;
  bool practiceRun_ = false;  // the save had not opened this level when it started
  // The bus's velocity when the pause took it out of the world; Resume gives it back.
  glm::vec3 pausedVelocity_{0.0f};
  bool drivingCamera_ = true;  // the level's choice of SetDrivingCamera

  // The first Next, Restart or Menu of a level: true, and from now on false.
  bool BeginLeaving();
  // Hides the pause panel and gives the bus back.
  void EndPause();

  engine::Sequence loadComplete();
  engine::Sequence loadFail();
  engine::Sequence Restart_Delay();
  engine::Sequence Menu_Delay();
  engine::Sequence loadPaused();
  // The per-frame volume step: Music follows musicVolume, the music player's gain the same
  // level (relative to the level's 0.2), the listener SfxVolume.
  void StepVolume();
  engine::Sequence Delay_Formode3();
};
