// Fuzz target: scene text -> parse -> build in a headless engine -> a few frames. A scene the
// parser accepts must build and run: faults inside behaviours are engine errors (logged), never
// crashes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneFactory.h"
#include "platform/scene_io/SceneFileLoader.h"
#include "support/World.h"

namespace {

// Serves the one scene parsed from the input; any other scene a behaviour asks for is missing
// (loading the real ones would make each input take seconds).
class OneSceneFactory : public engine::SceneFactory {
 public:
  OneSceneFactory(engine::SceneFileLoader& loader, std::shared_ptr<const engine::ParsedScene> scene)
      : loader_(loader), scene_(std::move(scene)) {}
  std::shared_ptr<const engine::ParsedScene> Parse(const std::string& name) override {
    if (name != scene_->name) throw engine::SceneLoadError(name + ": not in this fuzz run");
    return scene_;
  }
  void Build(const engine::ParsedScene& scene, engine::Engine& engine) override {
    loader_.Build(scene, engine);
  }
  std::vector<std::string> BuildOrder() override { return {scene_->name}; }

 private:
  engine::SceneFileLoader& loader_;
  std::shared_ptr<const engine::ParsedScene> scene_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::SceneFileLoader loader(BUSGAME_SOURCE_DIR "/content");
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<const engine::ParsedScene> scene;
  try {
    scene = loader.ParseText(text, "fuzz.json");
  } catch (const engine::SceneLoadError&) {
    return 0;
  }
  testing_support::World world;
  world.UseContent(BUSGAME_SOURCE_DIR "/content");
  world.engine().SetSceneFactory(std::make_unique<OneSceneFactory>(loader, scene));
  world.engine().LoadSceneNow(scene->name);
  world.Frames(3);
  return 0;
}
