// Scene files through the engine: a failed load leaves the current scene as it was, async
// loads wait for activation, and the build order gives scenes their index.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "platform/scene_io/LoaderTestTypes.h"
#include "platform/scene_io/SceneFileLoader.h"
#include "support/TempContentDir.h"
#include "support/World.h"

namespace {

using loader_test::LoaderProbe;
using testing::HasSubstr;
using testing_support::TempContentDir;
using testing_support::World;

// Builds a scene with one root that carries a LoaderProbe, so its waking shows in the log. The
// name must equal the stem of the file it is written to, or the loader refuses the scene. Both
// arguments are pasted in unescaped.
std::string SceneWith(const std::string& name, const std::string& root) {
  return R"({"scene": ")" + name + R"(", "objects": [{"name": ")" + root +
         R"(", "components": [{"type": "LoaderProbe"}]}]})";
}

// A world that starts in Menu, with every scene file written before the content folder is put to
// use and the first load runs.
struct FlowWorld : World {
  TempContentDir dir;
  FlowWorld() {
    dir.Write("scenes/Menu.json", SceneWith("Menu", "MenuRoot"));
    dir.Write("scenes/Game.json", SceneWith("Game", "GameRoot"));
    dir.Write("scenes/Extra.json", SceneWith("Extra", "ExtraRoot"));
    // Fails only when references are checked, after every object has been read.
    dir.Write("scenes/Broken.json", R"({"scene": "Broken", "objects": [
      {"name": "BrokenRoot", "components": [{"type": "LoaderProbe", "fields": {"target": "/Nowhere"}}]}]})");
    // Positions give the indices: Menu is 0 and Game is 1. Extra and Broken are left out on
    // purpose, and a scene outside the list gets -1.
    dir.Write("scenes/build.json", R"({"scenes": ["Menu", "Game"]})");
    UseContent(dir.path());
    LoadScene("Menu");
  }
  bool Has(const std::string& path) { return engine().FindPath(path) != nullptr; }
};

TEST(SceneFileFlow, FailedLoadLeavesTheCurrentSceneLoaded) {
  FlowWorld w;
  // Held across the failing load, so a true value later shows that this very component survived
  // and was not made anew under the same path.
  engine::Ref<LoaderProbe> menu = w.engine().FindPath("/MenuRoot")->GetComponent<LoaderProbe>();

  EXPECT_THROW(w.engine().LoadSceneNow("Broken"), engine::SceneLoadError);
  EXPECT_TRUE(menu) << "the menu's objects were not touched";
  EXPECT_FALSE(w.Has("/BrokenRoot"));
  EXPECT_EQ(w.engine().activeScene().name, "Menu");
  // The broken scene's objects must not wake, not even for a moment before the load is given up.
  EXPECT_FALSE(w.log().Contains("awake /BrokenRoot"));

  // The same through the game's own call, which reports instead of throwing.
  engine::SceneManager::LoadScene("Broken");
  // The static call only asks for the load; the frames carry it out and log the error.
  w.Frames(2);
  EXPECT_TRUE(menu);
  EXPECT_TRUE(w.log().Contains("error: " + w.dir.path() +
                               "/scenes/Broken.json: object /BrokenRoot, component LoaderProbe, "
                               "field target: \"/Nowhere\" names no object"));
}

TEST(SceneFileFlow, AsyncLoadWaitsForActivation) {
  FlowWorld w;
  auto load = engine::SceneManager::LoadSceneAsync("Game");
  // Set before any frame runs, or the switch could happen in the first one.
  load->allowSceneActivation = false;
  w.Frames(3);
  EXPECT_TRUE(w.Has("/MenuRoot"));
  EXPECT_FALSE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 0.9f) << "parsed and held";

  load->allowSceneActivation = true;
  // The scene is already parsed, so one frame is enough to switch.
  w.Frames(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_FALSE(w.Has("/MenuRoot"));
  EXPECT_TRUE(w.Has("/GameRoot"));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
}

TEST(SceneFileFlow, AsyncLoadOfABrokenSceneFailsAndKeepsTheCurrentOne) {
  FlowWorld w;
  auto load = engine::SceneManager::LoadSceneAsync("Broken");
  // The bad reference surfaces through failed() and the log, and nothing is thrown out of the
  // frame.
  w.Frames(1);
  EXPECT_TRUE(load->failed());
  EXPECT_TRUE(w.Has("/MenuRoot"));
  EXPECT_TRUE(w.log().Contains("field target: \"/Nowhere\" names no object"));
}

TEST(SceneFileFlow, AsyncLoadParsesOnAWorkerThread) {
  FlowWorld w;
  // The other async tests keep parsing inline, which makes their frame counts exact.
  w.engine().SetInlineAsyncParsing(false);
  auto load = engine::SceneManager::LoadSceneAsync("Game");
  // Frames take no real time here, so wait for the worker itself, then let one frame switch.
  w.engine().WaitForParsing();
  // No frame has run yet: parsing is complete, but Menu stays until a frame makes the switch.
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_TRUE(w.Has("/MenuRoot"));
  w.Frames(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_TRUE(w.Has("/GameRoot"));
  EXPECT_FALSE(w.Has("/MenuRoot"));
}

TEST(SceneFileFlow, BuildOrderGivesIndices) {
  FlowWorld w;
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 0);
  engine::SceneManager::LoadScene(1);
  w.Frames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1);

  w.LoadScene("Extra");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, -1) << "outside the build order";

  // With two scenes in the order, 2 is one past the end. The request is logged as an error and
  // Extra stays loaded.
  engine::SceneManager::LoadScene(2);
  w.Frames(1);
  EXPECT_TRUE(w.log().Contains("error: there is no scene with build index 2"));
  EXPECT_TRUE(w.Has("/ExtraRoot"));
}

TEST(SceneFileFlow, NoBuildFileMeansAnEmptyOrder) {
  TempContentDir dir;
  dir.Write("scenes/Menu.json", SceneWith("Menu", "MenuRoot"));
  // A loader of its own shows that a missing build.json gives an empty list and no exception.
  engine::SceneFileLoader loader(dir.path());
  EXPECT_TRUE(loader.BuildOrder().empty());
  World w;
  w.UseContent(dir.path());
  w.LoadScene("Menu");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, -1);
}

}  // namespace
