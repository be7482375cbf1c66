#pragma once
// How the engine gets scenes: the scene-file loader implements this. Parse reads and checks a
// scene completely (it may run off the main thread for asynchronous loads and throws
// SceneLoadError on any fault), so Build, on the main thread, cannot fail half-way.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class Engine;

class SceneLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ParsedScene {
  virtual ~ParsedScene() = default;
  std::string name;
};

class SceneFactory {
 public:
  virtual ~SceneFactory() = default;
  virtual std::shared_ptr<const ParsedScene> Parse(const std::string& name) = 0;
  // Creates the scene's objects as roots of the engine's current scene. The engine runs the
  // Awakes after Build returns.
  virtual void Build(const ParsedScene& scene, Engine& engine) = 0;
  // Scene names by build index.
  virtual std::vector<std::string> BuildOrder() = 0;
};

}  // namespace engine
