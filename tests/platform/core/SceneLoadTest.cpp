/*
 * Tests changing scenes: when the switch happens, what outlives it, and what a failed load leaves
 * behind. FakeScenes supplies the scenes: Parse turns a name into a list of roots or throws, and
 * Build later creates one object for each root. SceneWorld installs it and loads Menu at once, so
 * tests start with /MenuRoot in place. Requests through SceneManager are carried out at the end of
 * a frame, which is why the checks for a switch come after Frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/SceneFactory.h"
#include "platform/core/Time.h"
#include "support/World.h"

namespace {

using engine::Sequence;
using testing_support::World;

// A scene source in code: each scene is a list of root names; "Broken" fails to parse.
class FakeScenes : public engine::SceneFactory {
 public:
  struct Parsed : engine::ParsedScene {
    std::vector<std::string> roots;
  };
  std::map<std::string, std::vector<std::string>> scenes{{"Menu", {"MenuRoot"}},
                                                         {"Game", {"GameRoot", "Timer"}}};

  // Touches no engine state, so it can run on a worker thread; creating the objects is left to
  // Build. The text thrown for an unknown name is what the log later shows after "error: ".
  std::shared_ptr<const engine::ParsedScene> Parse(const std::string& name) override {
    auto it = scenes.find(name);
    if (it == scenes.end()) throw engine::SceneLoadError("no scene " + name);
    auto p = std::make_shared<Parsed>();
    p->name = name;
    p->roots = it->second;
    return p;
  }
  // The cast holds only for scenes made by Parse above.
  void Build(const engine::ParsedScene& scene, engine::Engine& e) override {
    for (auto& r : static_cast<const Parsed&>(scene).roots) e.CreateObject(r);
  }
  // The position here is the build index: Menu is 0, Game is 1, and 7 is past the end.
  std::vector<std::string> BuildOrder() override { return {"Menu", "Game"}; }
};

// Counts through pointers to the test's own variables, because the behaviour is gone with its
// scene by the time they are read. Both must be set before the first tick and before the object is
// destroyed.
class Ticker : public engine::Behaviour {
 public:
  int* ticks = nullptr;
  int* destroyed = nullptr;
  Sequence Tick() {
    for (;;) {
      co_await engine::NextFrame{};
      ++*ticks;
    }
  }
  void OnDestroy() override { ++*destroyed; }
};

struct SceneWorld : World {
  SceneWorld() {
    engine().SetSceneFactory(std::make_unique<FakeScenes>());
    engine().LoadSceneNow("Menu");
  }
  bool Has(const std::string& path) { return engine().FindPath(path) != nullptr; }
};

TEST(SceneLoad, SynchronousLoadTakesEffectAtTheEndOfTheFrame) {
  SceneWorld w;
  int ticks = 0, destroyed = 0;
  auto& t = w.Add<Ticker>(*w.engine().FindPath("/MenuRoot"));
  t.ticks = &ticks;
  t.destroyed = &destroyed;
  t.StartSequence(t.Tick());
  engine::SceneManager::LoadScene("Game");
  EXPECT_TRUE(w.Has("/MenuRoot")) << "nothing changes before the end of the frame";
  w.Frames(1);
  EXPECT_FALSE(w.Has("/MenuRoot"));
  EXPECT_TRUE(w.Has("/GameRoot"));
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1);
  // Taken after the switch, since the sequence may still have ticked in the frame that ended with
  // it.
  const int before = ticks;
  w.Frames(3);
  EXPECT_EQ(ticks, before) << "the old scene's sequences ended";
}

TEST(SceneLoad, ByBuildIndexAndPersistentObjectsSurvive) {
  SceneWorld w;
  auto& keep = w.Create("Ads");
  engine::DontDestroyOnLoad(keep);
  engine::SceneManager::LoadScene(1);
  w.Frames(1);
  EXPECT_TRUE(w.Has("/Ads"));
  EXPECT_TRUE(w.Has("/GameRoot"));
  engine::SceneManager::LoadScene(0);
  w.Frames(1);
  EXPECT_TRUE(w.Has("/Ads"));
  EXPECT_TRUE(w.Has("/MenuRoot"));
}

TEST(SceneLoad, AFailedLoadKeepsTheCurrentSceneAndLogsAnError) {
  SceneWorld w;
  // LoadSceneNow hands the parse error to its caller; the same failure requested through
  // SceneManager goes to the log when the frame runs.
  EXPECT_THROW(w.engine().LoadSceneNow("Broken"), engine::SceneLoadError);
  EXPECT_TRUE(w.Has("/MenuRoot"));
  engine::SceneManager::LoadScene("Broken");
  w.Frames(1);
  EXPECT_TRUE(w.Has("/MenuRoot"));
  EXPECT_TRUE(w.log().Contains("error: no scene Broken"));
  engine::SceneManager::LoadScene(7);
  w.Frames(1);
  EXPECT_TRUE(w.Has("/MenuRoot"));
  EXPECT_TRUE(w.log().Contains("build index 7"));
}

// A load that fails is dropped, not retried every frame, and a later load still works; an unknown
// build index is one error, not a second one from loading a scene without a name.
TEST(SceneLoad, AFailedLoadIsReportedOnceAndDropped) {
  struct Case {
    const char* name;
    std::function<void()> load;
    const char* error;
  };
  const Case cases[] = {
      {"by name", [] { engine::SceneManager::LoadScene("Broken"); }, "error: no scene Broken"},
      {"async", [] { engine::SceneManager::LoadSceneAsync("Broken"); }, "error: no scene Broken"},
      {"build index", [] { engine::SceneManager::LoadScene(7); }, "build index 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneWorld w;
    // Parsing without the worker thread keeps the async case from depending on thread timing.
    w.engine().SetInlineAsyncParsing(true);
    c.load();
    // 150 frames at 1/60 s are 2.5 s, so a load retried each frame would be logged more than once.
    w.Frames(150);  // beyond the log's once-a-second limit for repeats
    EXPECT_TRUE(w.Has("/MenuRoot"));
    EXPECT_EQ(w.log().Count(c.error), 1) << ::testing::PrintToString(w.log().Lines());
    EXPECT_EQ(w.log().Count("error: "), 1) << ::testing::PrintToString(w.log().Lines());
    engine::SceneManager::LoadScene("Game");
    w.Frames(1);
    EXPECT_TRUE(w.Has("/GameRoot"));
  }
}

// Destroying an object from OnDestroy at the end of a frame: that destroy is done in the same end
// of frame, before the next frame's updates.
class DestroysAnother : public engine::Behaviour {
 public:
  engine::Object* other = nullptr;
  void OnDestroy() override { engine::Destroy(*other); }
};

// First's OnDestroy destroys Second, whose OnDestroy destroys Third, so one end of frame has to
// keep going until no new requests come in; a single pass would leave objects for the next frame.
TEST(SceneLoad, ADestroyRequestedInOnDestroyIsDoneAtTheSameEndOfFrame) {
  SceneWorld w;
  auto& first = w.Create("First");
  auto& second = w.Create("Second");
  auto& third = w.Create("Third");
  w.Add<DestroysAnother>(first).other = &second;
  w.Add<DestroysAnother>(second).other = &third;
  engine::Destroy(first);
  w.Frames(1);
  EXPECT_FALSE(w.Has("/First"));
  EXPECT_FALSE(w.Has("/Second"));
  EXPECT_FALSE(w.Has("/Third"));
}

TEST(SceneLoad, AsynchronousLoadWaitsForTheActivationSwitch) {
  SceneWorld w;
  auto load = engine::SceneManager::LoadSceneAsync("Game");
  // Switched off before any frame runs, or the scene would change without waiting. A progress of
  // 0.9 then means parsed and waiting, and 1 means switched.
  load->allowSceneActivation = false;
  w.Frames(5);
  EXPECT_TRUE(w.Has("/MenuRoot"));
  EXPECT_FALSE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  load->allowSceneActivation = true;
  w.Frames(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_TRUE(w.Has("/GameRoot"));
}

TEST(SceneLoad, AsynchronousParsingOnAWorkerThread) {
  SceneWorld w;
  w.engine().SetInlineAsyncParsing(false);
  auto load = engine::SceneManager::LoadSceneAsync("Game");
  // Blocks until the worker is finished, so the progress check does not race with it.
  w.engine().WaitForParsing();
  EXPECT_FLOAT_EQ(load->progress(), 0.9f) << "parsed, not switched";
  w.Frames(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_TRUE(w.Has("/GameRoot"));
  auto failed = engine::SceneManager::LoadSceneAsync("Broken");
  w.engine().WaitForParsing();
  w.Frames(1);
  EXPECT_TRUE(failed->failed());
  EXPECT_TRUE(w.Has("/GameRoot"));
}

}  // namespace
