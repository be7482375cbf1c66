#pragma once
// The level flow's common objects, made in code for the test scenes: the game manager with the
// on-screen input, the dashboard and the level controller, the canvas with its panels and their
// texts, the result camera, the music players, the passengers' drop points, and the bus loader
// with its camera rig and driving camera. The buses, the level objects and the advertising
// facade are the scene's own.
#include <string>

#include "platform/core/Engine.h"

class Bus_Load;
class GameManagr_ForBus;

namespace engine {
class Camera;
class Dashboard;
class MusicPlayer;
class OnScreenInput;
}  // namespace engine

namespace testing_support {

struct LevelFlowRig {
  // Creates the objects on the engine's current scene.
  explicit LevelFlowRig(engine::Engine& engine);

  // Creates an object, active or not.
  engine::Object& Make(const std::string& name, engine::Object* parent = nullptr,
                       bool active = true);

  engine::Engine& engine;
  engine::Object* managerObject = nullptr;
  engine::Object* canvas = nullptr;
  GameManagr_ForBus* level = nullptr;
  engine::OnScreenInput* input = nullptr;
  engine::Dashboard* dashboard = nullptr;
  engine::MusicPlayer* music = nullptr;
  Bus_Load* loader = nullptr;
  engine::Object* cameraRig = nullptr;
  engine::Camera* drivingCamera = nullptr;
};

}  // namespace testing_support
