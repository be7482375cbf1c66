// The opening cut scene: its screen time by mode and level, the level that begins at a stop,
// and a mode-3 level without a cut scene.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/GameManagr_ForBus.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/music/MusicPlayer.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/OnScreenInput.h"
#include "route/Bus_ContollerScript.h"
#include "route/CutScenemanager.h"
#include "support/RouteScene.h"

namespace {

using engine::Object;
using testing_support::RouteScene;
using testing_support::World;

// What changed, at game seconds after the level's first frame.
using Timeline = std::vector<std::pair<double, std::string>>;

struct CutSceneCase {
  int mode;
  int level;
  Timeline expected;
};
void PrintTo(const CutSceneCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " level " << c.level;
}

// The route scene with the sequencer (its two cut-scene objects as children, inactive) started
// after the level flow, and the screen's state watched.
struct CutScene {
  CutScene(int mode, int level) : scene(w, mode, level) {
    Object& root = w.Create("CutScenes");
    shots[0] = &w.Create("Shot0", &root);
    shots[1] = &w.Create("Shot1", &root);
    for (Object* s : shots) s->SetActive(false);
    w.Add<CutScenemanager>(root);
    auto& t = scene.timeline;
    GameManagr_ForBus& game = *scene.level;
    for (int i = 0; i < 2; ++i)
      t.Watch("shot" + std::to_string(i), [this, i] { return On(shots[i]->activeSelf()); });
    t.Watch("black", [&game] { return On(game.BlackImage->activeSelf()); });
    t.Watch("objective", [&game] { return On(game.ObjectivePanel->activeSelf()); });
    t.Watch("driving camera", [this] { return On(scene.drivingCamera->enabled()); });
    t.Watch("buttons", [&game] { return On(game.ControlBtns->activeSelf()); });
  }
  static std::string On(bool on) { return on ? "on" : "off"; }

  // Runs `seconds` from the first frame; the changes, timed from the first frame.
  Timeline Run(double seconds) {
    scene.Frames(1);
    const double start = engine::Time::time;
    scene.RunFor(seconds);
    Timeline out;
    for (const auto& e : scene.timeline.events()) {
      const double t = static_cast<double>(std::lround((e.time - start) * 1000)) / 1000;
      out.emplace_back(t, e.what);
    }
    return out;
  }

  World w;
  RouteScene scene;
  Object* shots[2] = {};
};

class OpeningCutScene : public testing::TestWithParam<CutSceneCase> {};

TEST_P(OpeningCutScene, ShowsItsShotsWithBlackCutsThenTheObjectivePanel) {
  const CutSceneCase& c = GetParam();
  CutScene s(c.mode, c.level);
  s.scene.drivingCamera->SetEnabled(true);
  EXPECT_EQ(s.Run(30), c.expected);
  EXPECT_EQ(s.w.log().Count("error: "), 0);
}

// In the first frame the level start-up shows the objective panel and the cut scene hides it
// again, so the timeline starts with the cut scene's own state.
const Timeline kFirstFrame = {{0, "shot0=on"}, {0, "driving camera=off"}};

Timeline Single(double seconds) {
  Timeline t = kFirstFrame;
  t.insert(t.end(), {{seconds, "black=on"},
                     {seconds + 2, "shot0=off"},
                     {seconds + 2, "black=off"},
                     {seconds + 2, "objective=on"},
                     {seconds + 2, "driving camera=on"}});
  return t;
}

Timeline Double(double first, double second) {
  Timeline t = kFirstFrame;
  const double b = first + 2;
  t.insert(t.end(), {{first, "black=on"},
                     {b, "shot0=off"},
                     {b, "shot1=on"},
                     {b, "black=off"},
                     {b + second, "black=on"},
                     {b + second + 2, "shot1=off"},
                     {b + second + 2, "black=off"},
                     {b + second + 2, "objective=on"},
                     {b + second + 2, "driving camera=on"}});
  return t;
}

INSTANTIATE_TEST_SUITE_P(
    CutScenes, OpeningCutScene,
    testing::Values(CutSceneCase{1, 1, Single(15)}, CutSceneCase{1, 4, Single(15)},
                    CutSceneCase{1, 6, Single(15)}, CutSceneCase{2, 1, Single(15)},
                    CutSceneCase{2, 3, Single(15)}, CutSceneCase{2, 5, Single(15)},
                    CutSceneCase{3, 1, Double(8, 10)}, CutSceneCase{3, 3, Single(8)},
                    CutSceneCase{3, 4, Single(16)}, CutSceneCase{3, 5, Double(8, 10)}));

TEST(OpeningCutScene, Mode3Level2EndsAtTheStopOnTheBoardingCamera) {
  CutScene s(3, 2);
  s.scene.drivingCamera->SetEnabled(true);
  s.scene.input->SetEnabled(true);
  Timeline expected = kFirstFrame;
  expected.insert(expected.end(), {{20, "black=on"},
                                   {22, "shot0=off"},
                                   {22, "shot1=on"},
                                   {22, "black=off"},
                                   {22, "objective=on"}});
  EXPECT_EQ(s.Run(30), expected);
  EXPECT_TRUE(s.scene.controller->PassengerCam->activeSelf());
  EXPECT_FALSE(s.scene.drivingCamera->enabled());
  EXPECT_FALSE(s.scene.input->enabled()) << "the driving controls are held";
  EXPECT_FLOAT_EQ(s.scene.music->volume, 0.0f);
}

TEST(OpeningCutScene, AMode3LevelWithoutACutSceneKeepsTheScreenTaken) {
  CutScene s(3, 7);
  s.scene.drivingCamera->SetEnabled(true);
  EXPECT_EQ(s.Run(30), (Timeline{{0, "driving camera=off"}}));
  EXPECT_FALSE(s.scene.level->ObjectivePanel->activeSelf());
}

}  // namespace
