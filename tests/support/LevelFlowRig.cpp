/*
 * Builds the level flow's objects on the engine and wires them into the level controller and the
 * bus loader. The objects belong to the engine's scene; the rig only keeps pointers to those its
 * users need, so it may go out of scope before they do.
 */
#include "support/LevelFlowRig.h"

#include "gameplay/Bus_Load.h"
#include "gameplay/GameManagr_ForBus.h"
#include "platform/audio/AudioSource.h"
#include "platform/music/MusicPlayer.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CameraRig.h"
#include "platform/vehicle/Dashboard.h"
#include "platform/vehicle/OnScreenInput.h"

using engine::Object;

namespace testing_support {

LevelFlowRig::LevelFlowRig(engine::Engine& e) : engine(e) {
  managerObject = &Make("GameManager");
  input = &managerObject->AddComponent<engine::OnScreenInput>();
  dashboard = &managerObject->AddComponent<engine::Dashboard>();
  level = &managerObject->AddComponent<GameManagr_ForBus>();
  GameManagr_ForBus& gm = *level;
  canvas = &Make("Canvas");
  // The panels and buttons start inactive, so a test that watches one sees a change when the flow
  // first shows it.
  gm.pausePanel = &Make("PausePanel", canvas, false);
  Object& failPanel = Make("LevelFailPanel", canvas, false);
  gm.levelFailPanel = &failPanel;
  gm.Total_CoinsF = &Make("TotalCoinsF", &failPanel).AddComponent<engine::Text>();
  gm.FailReason = &Make("Reason", &failPanel).AddComponent<engine::Text>();
  Object& completePanel = Make("LevelCompletePanel", canvas, false);
  gm.levelCompletePanel = &completePanel;
  gm.Total_Coins = &Make("TotalCoins", &completePanel).AddComponent<engine::Text>();
  gm.ControlBtns = &Make("ControlBtns", canvas, false);
  gm.ObjectivePanel = &Make("ObjectivePanel", canvas, false);
  gm.SteeringBG = &Make("SteeringBG", canvas, false);
  gm.DoorButton = &Make("DoorButton", canvas, false);
  gm.BlackImage = &Make("BlackImage", canvas, false);
  // The manager object doubles as the vehicle canvas, so switching VehicleCanvas acts on the
  // object that also carries the input, the dashboard and the level controller.
  gm.VehicleCanvas = managerObject;
  gm.ResultCamera = &Make("ResultCamera", nullptr, false);
  gm.Music = &Make("Music").AddComponent<engine::AudioSource>();
  Object& morv = Make("MorvMusic");
  music = &morv.AddComponent<engine::MusicPlayer>();
  gm.Morv_Music = &morv;
  gm.Sit_Drop_Points = &Make("SitDropPoints");

  loader = &Make("BusLoader").AddComponent<Bus_Load>();
  cameraRig = &Make("CameraRig");
  loader->Cam = &cameraRig->AddComponent<engine::CameraRig>();
  // The inner Make runs first, which gives the path CameraRig/Pivot/DrivingCamera.
  drivingCamera = &Make("DrivingCamera", &Make("Pivot", cameraRig)).AddComponent<engine::Camera>();
}

Object& LevelFlowRig::Make(const std::string& name, Object* parent, bool active) {
  Object& o = engine.CreateObject(name, parent);
  // Set before the caller adds components, so those of an inactive object arrive when it is
  // already inactive.
  o.SetActive(active);
  return o;
}

}  // namespace testing_support
