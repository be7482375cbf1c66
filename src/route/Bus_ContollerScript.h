#pragma once
// The bus controller: the behaviour on the player's bus that turns the route into a level.
// Entering a tagged trigger volume runs that tag's timed sequence (voice lines, a knocked-over
// street light, passenger stops handed over to the door button, the level's mid-route cut
// scene, level complete or failed); an alighting stop waits for a bus whose door has opened for
// boarding; leaving a gate volume closes the gate one frame later.
//
// It is also the scene's registry of bus-side references (the bus, its door, cameras, voices and
// passenger groups), reached by the other behaviours through Instance.
//
// This behaviour sits on the bus, which the pause deactivates, and the engine ends the sequences
// of a deactivated object. So its entry and exit sequences run on the level flow controller
// (GameManagr_ForBus::StartRouteSequence): a pause, or the automatic pause on focus loss, never
// ends or loses a running route sequence.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
class AudioSource;
class Collider;
}  // namespace engine

class Bus_ContollerScript : public engine::Behaviour {
 public:
  using Objects = engine::SceneArray<engine::Ref<engine::Object>>;

  // Scene data, in declaration order.
  engine::Ref<engine::Object> Player;         // the bus: rigid body and car controller
  engine::Ref<engine::Object> Door;           // animator with the state "DoorOpen"
  engine::Ref<engine::Object> PassengerCam;   // boarding camera ("Pickup", "Passenger")
  engine::Ref<engine::Object> PassengerCam2;  // alighting camera ("Drop", "Complete___")
  Objects PassengerPickUp;                    // per stop: the boarding group
  Objects DummyPickUpPassenger;               // per stop: standing passengers until boarding
  Objects DropPoint;                          // per stop: alighting destinations
  bool isDoorPress = false;                   // set by the door button
  engine::Ref<engine::Object> FinishParticles;
  engine::Ref<engine::AudioSource> BusArrivedMessage;
  engine::Ref<engine::AudioSource> AskingServicesMessage;
  engine::Ref<engine::AudioSource> Hit_Sound;
  engine::Ref<engine::AudioSource> ComfortbleVoice;
  engine::Ref<engine::AudioSource> SeatbeltVoice;
  engine::Ref<engine::AudioSource> WelcomePassengerVoice;
  engine::Ref<engine::AudioSource> DropVoice;
  engine::Ref<engine::AudioSource> PilotMsgVoice;
  Objects Passengers2;      // element 0: boarding group of a level-4 "Passenger" stop
  Objects DummyPassenger2;  // element 0: the standing group hidden there
  engine::Ref<engine::Object> Check_PointEffect;  // template spawned at each checkpoint
  engine::Ref<engine::Object> Hit_Effect;         // template spawned at a hit street light

  // The bus controller last started. Never cleared.
  static inline engine::Ref<Bus_ContollerScript> Instance;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Describe(engine::TypeInfo<Bus_ContollerScript>& t);

 private:
  // Entry branches that wait; the others run inside the trigger report.
  engine::Sequence MidCutScene(engine::Ref<engine::Object> volume);
  engine::Sequence StreetLight(engine::Ref<engine::Object> volume);
  engine::Sequence Pickup(engine::Ref<engine::Object> volume);
  engine::Sequence Complete(engine::Ref<engine::Object> volume);
  engine::Sequence Hurdle();
  engine::Sequence Passenger(engine::Ref<engine::Object> volume);
  void CheckPoint(engine::Object& volume);
  void Drop(engine::Object& volume);
  engine::Sequence LeaveVolume(engine::Ref<engine::Object> volume);

  // Shared steps.
  void SnapToStop(engine::Object& volume);
  void SetBusFrozen(bool frozen);
  void StopBusEngine();
  // Starts a route sequence where no pause ends it.
  void Run(engine::Sequence sequence);
  void SetMusicVolume(float volume);
  void SetBlackScreen(bool on);
  void ShowMessage(int index, bool on);
};
