#pragma once
// The level flow controller of the gameplay scene. It starts a level, switches the on-screen
// driving controls on and off, shows the complete and failed panels with their coin counters,
// applies the unlock rule on completion and leaves the scene (restart, next level, menu) through
// the advertising calls. It also holds the pause panel and cockpit controls and the door
// sequence. A level ends once: the first of LevelComplete and LevelFail decides how; beyond
// that the level's state is which panel shows and which timed sequence runs.
//
// Lives on the same object as the vehicle package's on-screen input and dashboard display.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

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
  float musicVolume = 0.2f;                // not persisted: every level starts at 0.2
  float SfxVolume = 1.0f;                  // global listener volume, not persisted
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
  // Each alighting passenger completes the level again: the coin counter starts only once.
  bool coinsCounted_ = false;
  std::string failReason_;  // what the failed panel says, from the failure that ended the level

  engine::Sequence loadComplete();
  engine::Sequence loadFail();
  engine::Sequence Restart_Delay();
  engine::Sequence Menu_Delay();
  engine::Sequence loadPaused();
  // The per-frame volume step: Music follows musicVolume, the listener SfxVolume.
  void StepVolume();
  engine::Sequence Delay_Formode3();
};
