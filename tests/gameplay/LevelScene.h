#pragma once
// A small gameplay scene made in code, with everything the level flow, the level setup and the
// lighting reach: the controller with the on-screen input and dashboard, the panels, the bus
// loader with three buses and the camera rig, six level objects and start markers per mode, the
// main light with its lighting objects, and a recording advertising facade. Scene 1 of the build
// order is this scene ("Bus_GameScene"), scene 0 an empty "Menu_Manager", so the level flow can
// reload it by build index and leave for the menu.
//
// Start marker n of mode m stands at (100 m + 10 n, 0, n), turned 10 n degrees about +Y.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/SceneFactory.h"
#include "support/World.h"

class LevelScene : public engine::SceneFactory {
 public:
  static glm::vec3 MarkerPosition(int mode, int level);
  static float MarkerYaw(int level);

  // Installs the scenes on the world's engine and loads the gameplay scene at once.
  static void Load(testing_support::World& world);

  std::shared_ptr<const engine::ParsedScene> Parse(const std::string& name) override;
  void Build(const engine::ParsedScene& scene, engine::Engine& engine) override;
  std::vector<std::string> BuildOrder() override;

 private:
  static void BuildGameplay(engine::Engine& engine);
};
