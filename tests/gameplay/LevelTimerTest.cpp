// The level countdown: its limit by level, the display, the one failure when it runs out, and a
// level that ends only once when the countdown and the finish both try to end it.
#include <gtest/gtest.h>

#include <string>

#include "frontend/Menu_Manager.h"
#include "gameplay/GameManagr_ForBus.h"
#include "gameplay/LevelScene.h"
#include "gameplay/TimerTest.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "support/World.h"

namespace {

using engine::Object;
using engine::Time;
using testing_support::World;

// The gameplay scene of mode 2 and the given level with a countdown whose time label holds
// `sceneText`.
struct TimedLevel {
  explicit TimedLevel(int level, const std::string& sceneText = "999", double step = 1.0 / 60)
      : w(step) {
    Menu_Manager::mode = 2;
    Menu_Manager::levelNo = level;
    Menu_Manager::carNumber = 1;
    LevelScene::Load(w);
    Object& panel = w.Create("TimerPanel");
    time = &w.Add<engine::Text>(w.Create("Time", &panel));
    time->text = sceneText;
    number = &w.Add<engine::Text>(w.Create("Level", &panel));
    timer = &w.Add<TimerTest>(panel);
    timer->levelTime = time;
    timer->levelNo = number;
  }
  bool Shows(const char* path) { return w.engine().FindPath(path)->activeInHierarchy(); }

  World w;
  engine::Text* time = nullptr;
  engine::Text* number = nullptr;
  TimerTest* timer = nullptr;
};

TEST(LevelTimer, TheLimitIs260PlusTenSecondsPerLevelAndOtherLevelsKeepTheSceneText) {
  struct Row {
    int level;
    const char* limit;
  };
  const Row rows[] = {{1, "270"}, {2, "280"}, {3, "290"}, {4, "300"},  {5, "310"}, {6, "320"},
                      {7, "330"}, {8, "340"}, {9, "350"}, {10, "360"}, {11, "45"}, {0, "45"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.level);
    World w;
    Menu_Manager::levelNo = r.level;
    Object& o = w.Create("Timer");
    auto& time = w.Add<engine::Text>(w.Create("Time", &o));
    time.text = "45";
    auto& number = w.Add<engine::Text>(w.Create("Level", &o));
    auto& timer = w.Add<TimerTest>(o);
    timer.levelTime = &time;
    timer.levelNo = &number;
    w.Frames(1);
    EXPECT_EQ(timer.str, r.limit);
    EXPECT_NEAR(timer.timer, std::stof(r.limit) - w.step(), 1e-3);
    EXPECT_EQ(number.text, " " + std::to_string(r.level));
    EXPECT_TRUE(timer.isTimer);
  }
}

TEST(LevelTimer, ABadLimitTextNeverArms) {
  World w;
  Menu_Manager::levelNo = 12;
  Object& o = w.Create("Timer");
  auto& time = w.Add<engine::Text>(w.Create("Time", &o));
  time.text = "soon";
  auto& timer = w.Add<TimerTest>(o);
  timer.levelTime = &time;
  timer.levelNo = &w.Add<engine::Text>(w.Create("Level", &o));
  w.Frames(2);
  EXPECT_EQ(w.log().Count("error: "), 1);
  EXPECT_FALSE(timer.isTimer);
}

TEST(LevelTimer, Level3Shows0449AfterItsFirstFrame) {
  TimedLevel l(3);
  l.w.Frames(1);
  EXPECT_EQ(l.time->text, "04:49");
}

// Whatever else writes the time's label within a second, the next frame shows the time again.
TEST(LevelTimer, TheTimeShowsAgainTheFrameAfterItsLabelWasWrittenOver) {
  TimedLevel l(3);
  l.w.Frames(1);
  l.time->text = "";
  l.w.Frames(1);
  EXPECT_EQ(l.time->text, "04:49");
  l.time->text = "04:48";
  l.w.Frames(1);
  EXPECT_EQ(l.time->text, "04:49");
}

// A quarter-second frame lands exactly on zero after 290 s.
TEST(LevelTimer, RunningOutFailsTheLevelOnceAtTimeScaleOneAndThenCountsBelowZero) {
  TimedLevel l(3, "999", 0.25);
  l.w.RunFor(290 - 0.25);
  EXPECT_EQ(l.time->text, "00:00");  // 0.25 s left
  EXPECT_TRUE(l.timer->isTimer);
  l.w.Frames(1);  // reaches 0: not above 0, so it fires
  EXPECT_EQ(l.time->text, "00:00");
  EXPECT_FALSE(l.timer->isTimer);
  EXPECT_EQ(Time::timeScale, 1.0f);
  l.w.Frames(1);
  EXPECT_TRUE(l.Shows("/Canvas/LevelFailPanel"));
  EXPECT_EQ(l.time->text, "-01:-01");  // -0.25 s

  l.w.engine().FindPath("/Canvas/LevelFailPanel")->SetActive(false);
  l.w.RunFor(60.75);  // -61 s
  EXPECT_EQ(l.time->text, "-02:-01");
  EXPECT_FALSE(l.Shows("/Canvas/LevelFailPanel")) << "a second expiry";
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST(LevelEndsOnce, TheCountdownRunningOutOnTheCompletePanelChangesNothing) {
  TimedLevel l(3, "999", 0.25);
  l.w.store().SetInt("levels1", 3);
  l.w.RunFor(200);
  GameManagr_ForBus::Instance->LevelComplete();  // as the finish does
  l.w.Frames(1);
  ASSERT_TRUE(l.Shows("/Canvas/LevelCompletePanel"));
  ASSERT_EQ(l.w.store().GetInt("coins"), 1500);

  l.w.RunFor(100);  // the countdown runs out at 290 s
  EXPECT_FALSE(l.timer->isTimer);
  EXPECT_FALSE(l.Shows("/Canvas/LevelFailPanel"));
  EXPECT_TRUE(l.Shows("/Canvas/LevelCompletePanel"));
  EXPECT_EQ(Time::timeScale, 1.0f) << "the game must not stay frozen";
  EXPECT_EQ(l.w.store().GetInt("coins"), 1500);
  EXPECT_EQ(l.w.store().GetInt("levels1"), 4);
}

TEST(LevelEndsOnce, AFinishAfterTheCountdownFailedTheLevelPaysNothing) {
  TimedLevel l(3, "999", 0.25);
  l.w.store().SetInt("levels1", 3);
  l.w.RunFor(291);
  ASSERT_TRUE(l.Shows("/Canvas/LevelFailPanel"));
  GameManagr_ForBus::Instance->LevelComplete();  // a passenger arriving late
  l.w.RunFor(3);
  EXPECT_FALSE(l.Shows("/Canvas/LevelCompletePanel"));
  EXPECT_TRUE(l.Shows("/Canvas/LevelFailPanel"));
  EXPECT_FALSE(l.w.store().HasKey("coins"));
  EXPECT_EQ(l.w.store().GetInt("levels1"), 3);
}

}  // namespace
