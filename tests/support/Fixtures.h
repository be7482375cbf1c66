#pragma once
// Small JSON scene fixtures for behaviour tests: a scene given as text goes through the real
// scene-file loader (every check, the build, the Awakes) without writing a file.
//
//   LoadSceneText(world, R"({"scene": "T", "objects": [{"name": "Bus", "components": [...]}]})");
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneFactory.h"
#include "platform/scene_io/SceneFileLoader.h"
#include "support/World.h"

namespace testing_support {

// Scenes held as text under their "scene" name; any other scene, the prefabs and the build
// order come from the content folder as usual. Errors name the file "fixture".
class FixtureScenes : public engine::SceneFactory {
 public:
  explicit FixtureScenes(std::string contentDir);

  // Checks the text (throws SceneLoadError) and keeps it; returns its scene name.
  std::string Add(const std::string& json);

  std::shared_ptr<const engine::ParsedScene> Parse(const std::string& name) override;
  void Build(const engine::ParsedScene& scene, engine::Engine& engine) override;
  std::vector<std::string> BuildOrder() override;

 private:
  engine::SceneFileLoader loader_;
  std::map<std::string, std::string> texts_;
};

// Loads a scene given as JSON text at once, as a start-up load does: the current scene goes,
// the new one is built and its Awakes run. Installs FixtureScenes on the world's engine (over
// the content folder it uses) unless it has them already. Throws SceneLoadError; the current
// scene then stays.
void LoadSceneText(World& world, const std::string& json);

}  // namespace testing_support
