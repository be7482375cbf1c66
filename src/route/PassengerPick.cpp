/*
 * Hands driving back to the player once a boarding passenger has sat down. The base walker builds
 * this sequence on arrival and gives it to the level flow controller; it then works through the
 * bus and game singletons, which must both be set when the second wait ends. The type adds no
 * scene fields to those of the base walker.
 */
#include "route/PassengerPick.h"

#include "gameplay/GameManagr_ForBus.h"
#include "platform/anim/Animator.h"
#include "platform/core/EngineError.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/music/MusicPlayer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Dashboard.h"
#include "platform/vehicle/OnScreenInput.h"
#include "route/Bus_ContollerScript.h"

engine::Sequence PassengerPick::DisableCutScene() {
  co_await engine::WaitSeconds{2};
  engine::Time::timeScale = 1;
  co_await engine::WaitSeconds{3};

  Bus_ContollerScript& bus = *Bus_ContollerScript::Instance;
  GameManagr_ForBus& game = *GameManagr_ForBus::Instance;
  engine::Object& player = *bus.Player;
  player.RequireComponent<engine::Rigidbody>().isKinematic = false;
  // The walker's parent is moved, not the walker itself, so whatever else sits under that parent
  // rides along; a walker placed at the top of the scene ends in the error below.
  engine::Object* group = gameObject().parent();
  if (!group) throw engine::EngineError(gameObject().path() + " has no boarding group above it");
  group->SetParent(&player, true);
  game.ControlBtns->SetActive(true);
  game.VehicleCanvas->RequireComponent<engine::Dashboard>().SetEnabled(true);
  game.VehicleCanvas->RequireComponent<engine::OnScreenInput>().SetEnabled(true);
  bus.PassengerCam->SetActive(false);
  game.SetDrivingCamera(true);
  player.RequireComponent<engine::CarController>().StartEngine();
  game.Morv_Music->RequireComponent<engine::MusicPlayer>().volume = 0.2f;
  bus.PassengerCam->RequireComponent<engine::Animator>().SetEnabled(false);
}

void PassengerPick::Describe(engine::TypeInfo<PassengerPick>& t) {
  DescribeWalker(t);
}

BUSGAME_REGISTER(PassengerPick)
