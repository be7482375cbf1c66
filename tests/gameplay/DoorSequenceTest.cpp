// The door button: the first press of a level boards the level's group, the second sends the
// same passengers out (in mode 3 in two waves, 2 s apart), later presses only click, and a new
// level counts from its first press again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "gameplay/GameManagr_ForBus.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "route/Bus_ContollerScript.h"
#include "route/PassengerDrop.h"
#include "route/PassengerPick.h"
#include "support/PassengerStops.h"
#include "support/RouteScene.h"

namespace {

using engine::Time;
using testing_support::PassengerStops;
using testing_support::RouteScene;
using testing_support::World;

struct DoorCase {
  const char* what;
  int mode;
  int level;
  int k;           // the group the level uses; -1: none
  int released;    // figures turned around at the second press
  int secondWave;  // further figures 2 s later
};
void PrintTo(const DoorCase& c, std::ostream* os) {
  *os << c.what;
}

// A level of the row's mode, its bus handed to the player, every group filled with 8 figures.
struct DoorScene {
  explicit DoorScene(int mode, int level) : scene(w, mode, level), stops(scene) { scene.Start(); }
  GameManagr_ForBus& game() { return *scene.level; }
  Bus_ContollerScript& bus() { return *scene.controller; }
  std::uint64_t Plays(engine::Ref<engine::AudioSource>& s) { return s->playSerial(); }
  // Groups shown, as a string of k's: "7" or "".
  std::string GroupsShown() {
    std::string s;
    for (int k = 0; k < 15; ++k)
      if (stops.groups[k]->activeSelf()) s += (s.empty() ? "" : ",") + std::to_string(k);
    return s;
  }
  // Per figure of group k: 'b' boarding walker on, 'a' alighting walker on, '-' neither.
  std::string Walkers(int k) {
    std::string s;
    for (int i = 0; i < 8; ++i) {
      const bool b = stops.pick(k, i).enabled(), a = stops.drop(k, i).enabled();
      s += b && a ? '?' : b ? 'b' : a ? 'a' : '-';
    }
    return s;
  }

  World w;
  RouteScene scene;
  PassengerStops stops;
};

class DoorPresses : public testing::TestWithParam<DoorCase> {};

TEST_P(DoorPresses, FirstBoardsTheLevelsGroupSecondSendsItOutThirdOnlyClicks) {
  const DoorCase& c = GetParam();
  DoorScene d(c.mode, c.level);
  GameManagr_ForBus& game = d.game();
  Bus_ContollerScript& bus = d.bus();
  game.DoorButton->SetActive(true);

  game.DoorOpen();
  EXPECT_EQ(GameManagr_ForBus::DoorBtnPressCounter, 1);
  EXPECT_TRUE(bus.isDoorPress);
  EXPECT_FALSE(game.DoorButton->activeSelf());
  EXPECT_EQ(d.Plays(game.DoorbtnSound), 1u);
  EXPECT_EQ(d.stops.boardingCamera->GetCurrentState(), "FrontCam");
  EXPECT_EQ(d.scene.doorAnimator->GetCurrentState(), "DoorOpen");
  EXPECT_EQ(d.Plays(game.DoorMusic), 1u);
  EXPECT_EQ(d.Plays(bus.WelcomePassengerVoice), 1u);
  EXPECT_EQ(d.GroupsShown(), c.k < 0 ? "" : std::to_string(c.k));
  for (int k = 0; k < 15; ++k) {
    EXPECT_EQ(d.stops.dummies[k]->activeSelf(), k != c.k) << k;
    EXPECT_EQ(d.stops.dropPoints[k]->activeSelf(), k == c.k) << k;
  }
  d.scene.RunFor(1);

  game.DoorButton->SetActive(true);
  const double pressed = Time::time;
  game.DoorOpen();
  EXPECT_EQ(GameManagr_ForBus::DoorBtnPressCounter, 2);
  EXPECT_FALSE(game.DoorButton->activeSelf());
  EXPECT_EQ(d.stops.alightingCamera->GetCurrentState(), "Drop_Cam Ani");
  EXPECT_EQ(d.Plays(game.DoorMusic), 2u);
  EXPECT_EQ(d.Plays(bus.DropVoice), 1u);
  EXPECT_EQ(d.scene.doorAnimator->time(), 0.0) << "the door opens again";
  if (c.k >= 0) {
    const int stopped = c.released + c.secondWave;
    EXPECT_EQ(d.Walkers(c.k), std::string(c.released, 'a') +
                                  std::string(stopped - c.released, '-') +
                                  std::string(8 - stopped, 'b'));
    if (c.secondWave > 0) {
      ASSERT_TRUE(d.scene.RunUntil([&] { return d.stops.drop(c.k, 4).enabled(); }, 3));
      EXPECT_NEAR(Time::time - pressed, 2.0, 1e-6);
      EXPECT_EQ(d.Walkers(c.k), "aaaaaaaa");
    }
  }
  d.scene.RunFor(3);
  const std::string walkers = c.k >= 0 ? d.Walkers(c.k) : "";

  game.DoorButton->SetActive(true);
  game.DoorOpen();
  EXPECT_EQ(GameManagr_ForBus::DoorBtnPressCounter, 3);
  EXPECT_FALSE(game.DoorButton->activeSelf());
  EXPECT_EQ(d.Plays(game.DoorbtnSound), 3u);
  EXPECT_EQ(d.Plays(game.DoorMusic), 2u);
  EXPECT_EQ(d.Plays(bus.DropVoice), 1u);
  EXPECT_EQ(d.Plays(bus.WelcomePassengerVoice), 1u);
  EXPECT_EQ(c.k >= 0 ? d.Walkers(c.k) : "", walkers);
  EXPECT_EQ(d.GroupsShown(), c.k < 0 ? "" : std::to_string(c.k));
  EXPECT_EQ(d.w.log().Count("error: "), 0);
}

INSTANTIATE_TEST_SUITE_P(Door, DoorPresses,
                         testing::Values(DoorCase{"Mode1Level4", 1, 4, 3, 4, 0},
                                         DoorCase{"Mode2Level3", 2, 3, 7, 4, 0},
                                         DoorCase{"Mode3Level5", 3, 5, 14, 4, 4},
                                         DoorCase{"Mode2Level6", 2, 6, -1, 0, 0}),
                         [](const testing::TestParamInfo<DoorCase>& i) {
                           return std::string(i.param.what);
                         });

TEST(Door, ANewLevelCountsFromItsFirstPressAgain) {
  {
    DoorScene first(2, 3);
    first.game().DoorOpen();
    first.game().DoorOpen();
    ASSERT_EQ(GameManagr_ForBus::DoorBtnPressCounter, 2);
  }
  DoorScene restarted(2, 3);
  EXPECT_EQ(GameManagr_ForBus::DoorBtnPressCounter, 0);
  restarted.game().DoorOpen();
  EXPECT_EQ(restarted.GroupsShown(), "7");
}

}  // namespace
