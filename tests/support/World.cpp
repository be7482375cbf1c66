/*
 * Wires up an engine for tests and steps it by hand. RunFor and RunRealtime repeat Frames, which
 * advances by the fixed step, and read the engine's static clocks to decide when to stop. For
 * scenes from files, UseContent goes before LoadScene, as it installs the loader.
 */
#include "support/World.h"

#include <stdexcept>

#include "platform/core/System.h"
#include "platform/scene_io/SceneFileLoader.h"

namespace testing_support {

World::World(double frameStep)
    : step_(frameStep),
      store_(engine::KeyValueStore::InMemory()),
      engine_(std::make_unique<engine::Engine>()) {
  engine_->random().Seed(kSeed);
  engine_->SetStore(store_.get());
  engine_->SetInlineAsyncParsing(true);
  engine::SystemRegistry::InstallAll(*engine_);
}

World::~World() {
  // The engine was given a raw pointer to the store, so it goes first.
  engine_.reset();
}

void World::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_->Frame(step_);
}

void World::RunFor(double seconds) {
  const double end = engine::Time::time + seconds;
  const double realEnd = engine::Time::realtimeSinceStartup + seconds;
  // The slack absorbs rounding: sixty steps of 1/60 may sum to just under 1.0, which would
  // otherwise cost a 61st frame.
  while (engine::Time::time < end - 1e-9) {
    if (engine::Time::timeScale <= 0 && engine::Time::realtimeSinceStartup >= realEnd - 1e-9)
      return;
    Frames(1);
  }
}

void World::RunRealtime(double seconds) {
  const double end = engine::Time::realtimeSinceStartup + seconds;
  while (engine::Time::realtimeSinceStartup < end - 1e-9) Frames(1);
}

engine::Object& World::Create(const std::string& name, engine::Object* parent) {
  return engine_->CreateObject(name, parent);
}

void World::UseContent(const std::string& contentDir) {
  engine_->SetContentDir(contentDir);
  engine_->SetSceneFactory(std::make_unique<engine::SceneFileLoader>(contentDir));
}

void World::LoadScene(const std::string& name) {
  engine_->LoadSceneNow(name);
}

engine::Object& World::At(const std::string& path) {
  engine::Object* o = engine_->FindPath(path);
  if (!o) throw std::runtime_error("the scene has no " + path);
  return *o;
}

}  // namespace testing_support
