/*
 * Puts scenes given as text in front of the content folder's loader. Adding parses the text once
 * to check it and learn its name; loading by that name parses the kept text again.
 */
#include "support/Fixtures.h"

namespace testing_support {

FixtureScenes::FixtureScenes(std::string contentDir) : loader_(std::move(contentDir)) {}

std::string FixtureScenes::Add(const std::string& json) {
  const std::string name = loader_.ParseText(json, "fixture")->name;
  // Reached only when parsing succeeded, so bad text leaves the map alone; a second text with the
  // same scene name replaces the first.
  texts_[name] = json;
  return name;
}

std::shared_ptr<const engine::ParsedScene> FixtureScenes::Parse(const std::string& name) {
  auto it = texts_.find(name);
  return it == texts_.end() ? loader_.Parse(name) : loader_.ParseText(it->second, "fixture");
}

void FixtureScenes::Build(const engine::ParsedScene& scene, engine::Engine& engine) {
  loader_.Build(scene, engine);
}

std::vector<std::string> FixtureScenes::BuildOrder() {
  return loader_.BuildOrder();
}

void LoadSceneText(World& world, const std::string& json) {
  engine::Engine& e = world.engine();
  auto* fixtures = dynamic_cast<FixtureScenes*>(e.sceneFactory());
  if (!fixtures) {
    auto made = std::make_unique<FixtureScenes>(e.contentDir());
    fixtures = made.get();
    e.SetSceneFactory(std::move(made));
  }
  e.LoadSceneNow(fixtures->Add(json));
}

}  // namespace testing_support
