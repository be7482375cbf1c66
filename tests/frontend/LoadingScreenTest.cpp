// The loading screens: the scene switch waits for the loading time in game time, the bar shows
// the elapsed share of it, and a slow load or a stopped clock holds the switch.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>

#include "MenuFixture.h"
#include "frontend/LoadingScreen.h"
#include "frontend/SceneLoad.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/scene_io/SceneFileLoader.h"
#include "platform/ui/Slider.h"

namespace menu_test {
namespace {

constexpr double kStep = 1.0 / 64;  // exact in binary, so 3 s is exactly 192 frames

std::string ActiveScene() {
  return engine::SceneManager::GetActiveScene().name;
}

// Frames until the active scene is `scene`, at most `limit`; limit + 1 when it never came.
int FramesUntil(testing_support::World& w, const std::string& scene, int limit) {
  for (int n = 1; n <= limit; ++n) {
    w.Frames(1);
    if (ActiveScene() == scene) return n;
  }
  return limit + 1;
}

struct LoadingWorld : MenuWorld {
  LoadingWorld() : MenuWorld(kStep) { OpenAsReturningPlayer(); }
  // The level selection's play button: shows the loading panel, whose screen starts next frame.
  void PressLevelPlay() {
    At("/Canvas/levelSelectionPanel").SetActive(true);
    Call("Level_PlayButton");
  }
  float Bar() { return At("/Canvas/loadingPanel/Bar").GetComponent<engine::Slider>()->value(); }
};

TEST(LoadingScreen, FastLoadSwitchesAfterThreeSecondsOfGameTime) {
  LoadingWorld w;
  w.PressLevelPlay();
  w.Frames(1);  // the screen's first frame: the load starts and the first step counts
  EXPECT_FLOAT_EQ(w.Bar(), static_cast<float>(kStep / 3));
  w.Frames(95);
  EXPECT_FLOAT_EQ(w.Bar(), 0.5f) << "the bar fills evenly";
  w.Frames(96);
  EXPECT_FLOAT_EQ(w.Bar(), 1.0f);
  EXPECT_EQ(ActiveScene(), "Menu_Manager") << "3 s have not passed since the first frame";
  EXPECT_EQ(FramesUntil(w, "Bus_GameScene", 10), 1) << "the switch comes 3 s after the start";
}

TEST(LoadingScreen, ZeroLoadingTimeSwitchesInTheFirstFrame) {
  LoadingWorld w;
  w.At("/Canvas/loadingPanel").GetComponent<LoadingScreen>()->loadingTime = 0;
  w.PressLevelPlay();
  EXPECT_EQ(FramesUntil(w, "Bus_GameScene", 10), 1);
}

TEST(LoadingScreen, TimeScaleZeroHoldsTheBarAndTheSwitch) {
  LoadingWorld w;
  w.PressLevelPlay();
  w.Frames(1);
  const float bar = w.Bar();
  engine::Time::timeScale = 0.0f;
  w.RunRealtime(10);
  EXPECT_EQ(w.Bar(), bar);
  EXPECT_EQ(ActiveScene(), "Menu_Manager");
  engine::Time::timeScale = 1.0f;
  EXPECT_EQ(FramesUntil(w, "Bus_GameScene", 300), 192) << "the remaining time, no more";
}

// A scene source whose gameplay scene takes until the test lets it finish parsing.
class GatedScenes : public engine::SceneFileLoader {
 public:
  GatedScenes(std::string dir, std::shared_future<void> gate)
      : SceneFileLoader(std::move(dir)), gate_(std::move(gate)) {}
  std::shared_ptr<const engine::ParsedScene> Parse(const std::string& name) override {
    if (name == "Bus_GameScene") gate_.wait();
    return SceneFileLoader::Parse(name);
  }

 private:
  std::shared_future<void> gate_;
};

// Opens the gate at the latest when the test ends, so the loader's thread can be joined.
struct Gate {
  std::promise<void> promise;
  std::shared_future<void> future = promise.get_future().share();
  bool open = false;
  void Open() {
    if (!open) promise.set_value();
    open = true;
  }
  ~Gate() { Open(); }
};

TEST(LoadingScreen, SlowLoadKeepsTheBarAtOneUntilTheSwitch) {
  LoadingWorld w;
  Gate gate;
  w.engine().SetSceneFactory(std::make_unique<GatedScenes>(w.engine().contentDir(), gate.future));
  w.engine().SetInlineAsyncParsing(false);
  w.PressLevelPlay();
  w.RunFor(6.0);
  EXPECT_FLOAT_EQ(w.Bar(), 1.0f);
  EXPECT_EQ(ActiveScene(), "Menu_Manager") << "the load has not finished";
  gate.Open();
  w.engine().WaitForParsing();
  EXPECT_EQ(FramesUntil(w, "Bus_GameScene", 10), 1) << "the first frame after the parse";
}

// The twin screen brings up the menu after its 2 s.
TEST(SceneLoad, SwitchesToTheMenuAfterTwoSeconds) {
  MenuWorld w(kStep);
  w.LoadScene("Bus_GameScene");
  engine::Object& screen = w.Create("LoadingScreen");
  w.Add<engine::Slider>(w.Create("Bar", &screen));
  auto& load = w.Add<SceneLoad>(screen);
  load.progressBar = screen.GetChild(0).GetComponent<engine::Slider>();
  EXPECT_FLOAT_EQ(load.loadingTime, 2.0f);
  EXPECT_EQ(FramesUntil(w, "Menu_Manager", 200), 129) << "the first frame, then 2 s of frames";
}

}  // namespace
}  // namespace menu_test
