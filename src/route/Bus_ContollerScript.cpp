#include "route/Bus_ContollerScript.h"

#include <span>
#include <string>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "frontend/Menu_Manager.h"
#include "gameplay/GameManagr_ForBus.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/music/MusicPlayer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Dashboard.h"
#include "route/CutSceneSkip.h"

using engine::Object;
using engine::Ref;
using engine::Sequence;
using engine::WaitSeconds;

namespace {

// One step of a level's mid-route cut scene, run between the cut-scene object's activation and
// the return to driving.
struct CutStep {
  enum Kind {
    Music,        // music player volume := value
    Wait,         // wait value seconds
    ShowMessage,  // show message value
    HideMessage,  // hide message value
    Black,        // show the black image and wait 2 s
    NextShot,     // hide the black image, deactivate child value - 1, activate child value
    EndShot,      // deactivate child value
  } kind;
  float value = 0;
};

using K = CutStep::Kind;
constexpr double kBlackSeconds = 2.0;

constexpr CutStep kMusicWait35[] = {{K::Music, 0}, {K::Wait, 35}, {K::Music, 0.2f}, {K::Black}};
constexpr CutStep kMusicWait18[] = {{K::Music, 0}, {K::Wait, 18}, {K::Music, 0.2f}, {K::Black}};
constexpr CutStep kMusicWait15[] = {{K::Music, 0}, {K::Wait, 15}, {K::Music, 0.2f}, {K::Black}};
constexpr CutStep kBlackOnly[] = {{K::Black}};
constexpr CutStep kWait15[] = {{K::Wait, 15}, {K::Black}};
constexpr CutStep kMessage5[] = {
    {K::ShowMessage, 5}, {K::Wait, 15}, {K::HideMessage, 5}, {K::Black}};
constexpr CutStep kMessage6[] = {
    {K::ShowMessage, 6}, {K::Wait, 10}, {K::HideMessage, 6}, {K::Black}};
constexpr CutStep kThreeShots[] = {
    {K::ShowMessage, 0}, {K::Wait, 12}, {K::HideMessage, 0}, {K::Black}, {K::NextShot, 1},
    {K::ShowMessage, 1}, {K::Wait, 5},  {K::HideMessage, 1}, {K::Black}, {K::NextShot, 2},
    {K::ShowMessage, 2}, {K::Wait, 6},  {K::HideMessage, 2}, {K::Black}, {K::EndShot, 2}};
constexpr CutStep kMessage3[] = {
    {K::ShowMessage, 3}, {K::Wait, 10}, {K::HideMessage, 3}, {K::Black}};
constexpr CutStep kMessage4[] = {
    {K::ShowMessage, 4}, {K::Wait, 10}, {K::HideMessage, 4}, {K::Black}};

// The cut-scene steps of a mode and level; none where the level has no row.
std::span<const CutStep> CutSceneSteps(int mode, int level) {
  if (mode == 1) {
    if (level == 1) return kMusicWait35;
    if (level == 2) return kMusicWait18;
    if (level == 3) return kMusicWait15;
    if (level >= 4 && level <= 6) return kBlackOnly;
  }
  if (mode == 2) {
    if (level == 1) return kWait15;
    if (level == 2) return kMessage5;
    if (level == 3) return kMessage6;
    if (level >= 4 && level <= 6) return kBlackOnly;
  }
  if (mode == 3) {
    if (level == 1) return kThreeShots;
    if (level == 2) return kMessage3;
    if (level == 4) return kMessage4;
  }
  return {};
}

// The first dashboard display on an active object of the scene.
engine::Dashboard& SceneDashboard(engine::Engine& engine) {
  if (auto* dashboard = engine::Dashboard::FindFirst(engine)) return *dashboard;
  throw engine::EngineError("Bus_ContollerScript: the scene has no Dashboard on an active object");
}

// The level flow controller, looked up again at each use: a sequence keeps no pointer across waits.
GameManagr_ForBus& Level() {
  return *GameManagr_ForBus::Instance;
}

glm::vec3 Raised(const glm::vec3& position, float height) {
  return position + glm::vec3(0.0f, height, 0.0f);
}

}  // namespace

void Bus_ContollerScript::Describe(engine::TypeInfo<Bus_ContollerScript>& t) {
  t.field("Player", &Bus_ContollerScript::Player);
  t.field("Door", &Bus_ContollerScript::Door);
  t.field("PassengerCam", &Bus_ContollerScript::PassengerCam);
  t.field("PassengerCam2", &Bus_ContollerScript::PassengerCam2);
  t.field("PassengerPickUp", &Bus_ContollerScript::PassengerPickUp);
  t.field("DummyPickUpPassenger", &Bus_ContollerScript::DummyPickUpPassenger);
  t.field("DropPoint", &Bus_ContollerScript::DropPoint);
  t.field("isDoorPress", &Bus_ContollerScript::isDoorPress);
  t.field("FinishParticles", &Bus_ContollerScript::FinishParticles);
  t.field("BusArrivedMessage", &Bus_ContollerScript::BusArrivedMessage);
  t.field("AskingServicesMessage", &Bus_ContollerScript::AskingServicesMessage);
  t.field("Hit_Sound", &Bus_ContollerScript::Hit_Sound);
  t.field("ComfortbleVoice", &Bus_ContollerScript::ComfortbleVoice);
  t.field("SeatbeltVoice", &Bus_ContollerScript::SeatbeltVoice);
  t.field("WelcomePassengerVoice", &Bus_ContollerScript::WelcomePassengerVoice);
  t.field("DropVoice", &Bus_ContollerScript::DropVoice);
  t.field("PilotMsgVoice", &Bus_ContollerScript::PilotMsgVoice);
  t.field("Passengers2", &Bus_ContollerScript::Passengers2);
  t.field("DummyPassenger2", &Bus_ContollerScript::DummyPassenger2);
  t.field("Check_PointEffect", &Bus_ContollerScript::Check_PointEffect);
  t.field("Hit_Effect", &Bus_ContollerScript::Hit_Effect);
}
BUSGAME_REGISTER(Bus_ContollerScript)

void Bus_ContollerScript::Start() {
  Instance = this;
}

// Each volume carries one tag, so at most one branch acts; other tags are ignored. The steps
// before a branch's first wait run here, inside the trigger report.
void Bus_ContollerScript::OnTriggerEnter(engine::Collider& other) {
  Object& volume = other.gameObject();
  const std::string& tag = volume.tag();
  if (tag == "CheckPoint") {
    CheckPoint(volume);
  } else if (tag == "MidCutScene") {
    Run(MidCutScene(volume));
  } else if (tag == "Zoo_Door") {
    volume.RequireComponent<engine::Animator>().Play("ZooDoorOpen");
  } else if (tag == "Comfortable") {
    ComfortbleVoice->Play();
    volume.SetActive(false);
  } else if (tag == "SeatBelt") {
    SeatbeltVoice->Play();
    volume.SetActive(false);
  } else if (tag == "PilotVoice") {
    PilotMsgVoice->Play();
    volume.SetActive(false);
  } else if (tag == "StreetLight") {
    Run(StreetLight(volume));
  } else if (tag == "Pickup") {
    Run(Pickup(volume));
  } else if (tag == "Drop") {
    if (GameManagr_ForBus::DoorBtnPressCounter > 0) Drop(volume);
  } else if (tag == "Complete___") {
    Run(Complete(volume));
  } else if (tag == "hurdle") {
    Run(Hurdle());
  } else if (tag == "Passenger") {
    Run(Passenger(volume));
  }
}

void Bus_ContollerScript::OnTriggerExit(engine::Collider& other) {
  Run(LeaveVolume(other.gameObject()));
}

void Bus_ContollerScript::Run(Sequence sequence) {
  Level().StartRouteSequence(std::move(sequence));
}

void Bus_ContollerScript::CheckPoint(Object& volume) {
  volume.SetActive(false);
  engine::Instantiate(*Check_PointEffect, Raised(transform().position(), 2.0f),
                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Holds the bus behind a black screen, plays the level's cut scene and hands driving back. The
// volume stays active with its collider off, so it fires once.
//
// Skipped, every wait is over at once: the remaining steps run in the frame of the skip, so the
// scene ends as it does when waited out.
Sequence Bus_ContollerScript::MidCutScene(Ref<Object> volume) {
  volume->RequireComponent<engine::BoxCollider>().SetEnabled(false);
  SetBusFrozen(true);
  Level().ControlBtns->SetActive(false);
  SetBlackScreen(true);
  const CutSceneSkip::Scene scene;
  for (const double due = engine::Time::time + kBlackSeconds; !scene.Over(due);)
    co_await engine::NextFrame{};

  SetBlackScreen(false);
  Level().SetDrivingCamera(false);
  volume->GetChild(0).SetActive(true);
  for (const CutStep& step : CutSceneSteps(Menu_Manager::mode, Menu_Manager::levelNo)) {
    const int index = static_cast<int>(step.value);
    switch (step.kind) {
      case K::Music:
        SetMusicVolume(step.value);
        break;
      case K::Wait:
        for (const double due = engine::Time::time + step.value; !scene.Over(due);)
          co_await engine::NextFrame{};
        break;
      case K::ShowMessage:
      case K::HideMessage:
        ShowMessage(index, step.kind == K::ShowMessage);
        break;
      case K::Black:
        SetBlackScreen(true);
        for (const double due = engine::Time::time + kBlackSeconds; !scene.Over(due);)
          co_await engine::NextFrame{};
        break;
      case K::NextShot:
        SetBlackScreen(false);
        volume->GetChild(index - 1).SetActive(false);
        volume->GetChild(index).SetActive(true);
        break;
      case K::EndShot:
        volume->GetChild(index).SetActive(false);
        break;
    }
  }

  SetBlackScreen(false);
  Level().SetDrivingCamera(true);
  volume->GetChild(0).SetActive(false);
  Level().ControlBtns->SetActive(true);
  SetBusFrozen(false);
}

// Knocks the light over: its solid mesh takes over from the trigger box and physics lets it fall.
Sequence Bus_ContollerScript::StreetLight(Ref<Object> volume) {
  Hit_Sound->Play();
  engine::Instantiate(*Hit_Effect, Raised(transform().position(), 5.0f),
                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  volume->RequireComponent<engine::BoxCollider>().SetEnabled(false);
  volume->RequireComponent<engine::MeshCollider>().convex = true;
  volume->RequireComponent<engine::Rigidbody>().isKinematic = false;
  co_await WaitSeconds{5};
  volume->SetActive(false);
}

// A boarding stop: the player gets the door button a second after the bus stands.
Sequence Bus_ContollerScript::Pickup(Ref<Object> volume) {
  SetMusicVolume(0.0f);
  BusArrivedMessage->Play();
  PassengerCam->SetActive(true);
  Level().SetDrivingCamera(false);
  Level().ControlDisable();
  SnapToStop(*volume);
  SetBusFrozen(true);
  StopBusEngine();
  volume->SetActive(false);
  co_await WaitSeconds{1};
  Level().DoorButton->SetActive(true);
}

// An alighting stop, the level's last: the door button shows at once and the controls stay
// enabled but hidden. It takes the bus only once the door has opened for boarding. A bus that
// drove past the pickup (on the far lane, or off the road around it) arrives empty: the door
// press there would board the passengers waiting at the pickup, who walk across the map to the
// bus for a minute or more, and then hand driving back with the stop used up, so that only the
// time limit could end the level. An empty bus drives on through the stop instead, which stays
// for its return with the passengers (the guidance leads back to the pickup).
void Bus_ContollerScript::Drop(Object& volume) {
  Level().FinalVolumeReached();
  SetMusicVolume(0.0f);
  AskingServicesMessage->Play();
  PassengerCam2->SetActive(true);
  Level().ControlBtns->SetActive(false);
  Level().SetDrivingCamera(false);
  Level().DoorButton->SetActive(true);
  SnapToStop(volume);
  volume.SetActive(false);
  SetBusFrozen(true);
  StopBusEngine();
}

Sequence Bus_ContollerScript::Complete(Ref<Object> volume) {
  Level().FinalVolumeReached();
  SetMusicVolume(0.0f);
  PassengerCam2->SetActive(true);
  Level().ControlBtns->SetActive(false);
  Level().SetDrivingCamera(false);
  SnapToStop(*volume);
  volume->SetActive(false);
  SetBusFrozen(true);
  StopBusEngine();
  co_await WaitSeconds{3};
  Level().LevelComplete();
}

// An obstacle: the bus stops dead and the level fails. The volume stays and fires again.
Sequence Bus_ContollerScript::Hurdle() {
  SceneDashboard(engine()).SetEnabled(false);
  Level().ControlBtns->SetActive(false);
  SetBusFrozen(true);
  co_await WaitSeconds{2.5};
  Level().LevelFailBecause("You drove into an obstacle.");
}

// A boarding stop that opens the door by itself; the boarding walkers hand driving back.
Sequence Bus_ContollerScript::Passenger(Ref<Object> volume) {
  BusArrivedMessage->Play();
  PassengerCam->SetActive(true);
  Level().SetDrivingCamera(false);
  Level().ControlDisable();
  SnapToStop(*volume);
  volume->SetActive(false);
  SetBusFrozen(true);
  StopBusEngine();
  if (Menu_Manager::levelNo == 4) {
    DummyPassenger2[0]->SetActive(false);
    Passengers2[0]->SetActive(true);
  }
  Door->RequireComponent<engine::Animator>().Play("DoorOpen");
  co_await WaitSeconds{3};
}

Sequence Bus_ContollerScript::LeaveVolume(Ref<Object> volume) {
  co_await engine::NextFrame{};
  if (volume->tag() == "Zoo_Door")
    volume->RequireComponent<engine::Animator>().Play("ZooDoorClose");
}

// The bus takes the world position, then the world rotation, of the stop marker (child 0).
void Bus_ContollerScript::SnapToStop(Object& volume) {
  const engine::Transform& marker = volume.GetChild(0).transform();
  engine::Transform& bus = Player->transform();
  bus.SetPosition(marker.position());
  bus.SetRotation(marker.rotation());
}

void Bus_ContollerScript::SetBusFrozen(bool frozen) {
  Player->RequireComponent<engine::Rigidbody>().isKinematic = frozen;
}

void Bus_ContollerScript::StopBusEngine() {
  Player->RequireComponent<engine::CarController>().KillEngine();
}

void Bus_ContollerScript::SetMusicVolume(float volume) {
  Level().Morv_Music->RequireComponent<engine::MusicPlayer>().volume = volume;
}

void Bus_ContollerScript::SetBlackScreen(bool on) {
  Level().BlackImage->SetActive(on);
}

void Bus_ContollerScript::ShowMessage(int index, bool on) {
  Level().All_Messages[index]->SetActive(on);
}
