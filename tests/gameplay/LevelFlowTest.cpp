// The level flow on a small gameplay scene: start-up, the driving controls, completion and
// failure with their panels and counters, and leaving through the loading countdown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frontend/Menu_Manager.h"
#include "gameplay/Bus_Load.h"
#include "gameplay/GameManagr_ForBus.h"
#include "gameplay/LevelScene.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/music/MusicPlayer.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/Dashboard.h"
#include "platform/vehicle/MobileControls.h"
#include "platform/vehicle/OnScreenInput.h"
#include "support/World.h"

namespace {

using engine::Object;
using engine::Time;
using testing_support::World;

// A world with the chosen mode, level and bus, and the gameplay scene once Load is called.
struct LevelWorld : World {
  // The choices must be set before Load, since the level starts from them. The steering mode is
  // put on Buttons so that a test which later finds SteeringWheel knows the level's start changed
  // it.
  LevelWorld(int mode, int level, int bus = 1) {
    Menu_Manager::mode = mode;
    Menu_Manager::levelNo = level;
    Menu_Manager::carNumber = bus;
    engine::MobileControls::mode = engine::MobileControls::Mode::Buttons;
  }
  void Load() { LevelScene::Load(*this); }
  // A wrong path throws with the path in the message, so the test fails by name instead of going
  // on with a null object.
  Object& At(const std::string& path) {
    Object* o = engine().FindPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool Shows(const std::string& path) { return At(path).activeInHierarchy(); }
  // Reads Instance on each call, so it needs a loaded level; the tests call it only after Load and
  // at least one frame.
  GameManagr_ForBus& gm() { return *GameManagr_ForBus::Instance; }
  std::string Text(const std::string& path) { return At(path).GetComponent<engine::Text>()->text; }
  // Keeps the log lines that begin with "ads: " and cuts those five characters, so "ads:
  // HideAllBanners_Main" becomes "HideAllBanners_Main". The order of the calls is kept.
  std::vector<std::string> AdsCalls() {
    std::vector<std::string> calls;
    for (const std::string& line : log().Lines())
      if (line.rfind("ads: ", 0) == 0) calls.push_back(line.substr(5));
    return calls;
  }
};

TEST(LevelStartUp, ForcesTheSteeringWheelResetsTheDoorCounterShowsTheObjectiveAndBanner1) {
  LevelWorld w(2, 3);
  w.store().SetInt("control", 0);  // the menu's "Arrows"
  // The counter and the frame rate get values that differ from the expected 0, otherwise the
  // checks below would pass even if start-up touched neither.
  GameManagr_ForBus::DoorBtnPressCounter = 2;
  engine::Application::targetFrameRate = 60;
  w.Load();
  // Set after Load and before the first frame, so the 1.0 expected below must come from that
  // frame.
  Time::timeScale = 0.5f;
  w.Frames(1);

  EXPECT_EQ(GameManagr_ForBus::Instance.get(),
            w.At("/GameManager").GetComponent<GameManagr_ForBus>());
  EXPECT_EQ(w.store().GetInt("control"), 1);
  EXPECT_EQ(engine::MobileControls::mode, engine::MobileControls::Mode::SteeringWheel);
  EXPECT_TRUE(w.Shows("/Canvas/SteeringBG"));
  EXPECT_EQ(GameManagr_ForBus::DoorBtnPressCounter, 0);
  EXPECT_TRUE(w.Shows("/Canvas/ObjectivePanel"));
  // The scene is built with volume 1, so 0.2 is the level's own doing.
  EXPECT_FLOAT_EQ(w.At("/MorvMusic").GetComponent<engine::MusicPlayer>()->volume, 0.2f);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(engine::Application::targetFrameRate, 0);
  // Comparing the whole list also fails on a repeated call, an additional one or a swapped order.
  EXPECT_EQ(w.AdsCalls(),
            (std::vector<std::string>{"HideAllBanners_Main", "ShowBannerAd_Main(1)"}));
}

TEST(DrivingControls, ControlActiveShowsAndEnablesThemAndControlDisableUndoesIt) {
  LevelWorld w(1, 1);
  w.Load();
  w.Frames(1);
  Object& manager = w.At("/GameManager");
  auto& input = *manager.GetComponent<engine::OnScreenInput>();
  auto& dashboard = *manager.GetComponent<engine::Dashboard>();

  w.gm().ControlActive();
  EXPECT_TRUE(w.Shows("/Canvas/ControlBtns"));
  EXPECT_TRUE(input.enabled());
  EXPECT_TRUE(dashboard.enabled());

  w.gm().ControlDisable();
  EXPECT_FALSE(w.Shows("/Canvas/ControlBtns"));
  EXPECT_FALSE(input.enabled());
  EXPECT_FALSE(dashboard.enabled());
}

enum class Leave { Restart, Menu, Next };

// One way of leaving a level and its expected end. levelAfter is checked right after the call and
// again after the load.
struct LeaveCase {
  const char* what;
  Leave op;
  int level;
  bool adsRemoved;
  const char* scene;  // the scene loaded in the end; nullptr: no load
  int levelAfter;
};
// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) {
  *os << c.what;
}

class Leaving : public testing::TestWithParam<LeaveCase> {};

// Frames until the gameplay scene is gone, noting when the countdown gave the time scale back.
struct LeaveTimes {
  // -1 means that the moment was never reached. Both clocks are kept because game time stands
  // still during the countdown while real time goes on.
  double countdownEndReal = -1, countdownEndGame = -1;
  double loadReal = -1, loadGame = -1;
  bool scaleWasZero = false;
};
// Runs until the old controller is destroyed or maxSeconds pass; in the second case loadReal stays
// -1. The check runs through a Ref, which turns empty with its object, because after a restart the
// new scene has a "/GameManager" of its own and a lookup by path could not tell the two apart.
LeaveTimes RunUntilLoaded(LevelWorld& w, double maxSeconds) {
  LeaveTimes t;
  engine::Ref<Object> manager(w.At("/GameManager"));
  w.RunUntil(
      [&] {
        if (Time::timeScale == 0.0f) t.scaleWasZero = true;
        // A scale of 1 counts as the countdown's end only after a 0 was seen, and only the first
        // time. Without the flag, the running game before the countdown would already match.
        if (t.scaleWasZero && t.countdownEndReal < 0 && Time::timeScale == 1.0f) {
          t.countdownEndReal = Time::realtimeSinceStartup;
          t.countdownEndGame = Time::time;
        }
        if (manager) return false;
        t.loadReal = Time::realtimeSinceStartup;
        t.loadGame = Time::time;
        return true;
      },
      maxSeconds);
  return t;
}

TEST_P(Leaving, LoadsAfterTheCountdownAndThreeTenthsOfGameTime) {
  const LeaveCase& c = GetParam();
  LevelWorld w(1, c.level);
  if (c.adsRemoved) w.store().SetInt("AdsRemoved", 1);
  w.Load();
  w.Frames(2);
  // Set after the level has started, so the 0 expected after a reload proves that the new level
  // ran its start-up again.
  GameManagr_ForBus::DoorBtnPressCounter = 2;
  // Drops the banner calls of the level's own start, leaving only those made by leaving.
  w.log().Clear();
  // Neither 0 nor 1, so both the reset to 1 and the stop at 0 can be told from the starting value.
  Time::timeScale = 0.5f;
  const double start = Time::realtimeSinceStartup;
  const double gameStart = Time::time;

  if (c.op == Leave::Restart) w.gm().Restart();
  if (c.op == Leave::Menu) w.gm().Menu();
  if (c.op == Leave::Next) w.gm().Next();
  // The level number changes inside the call, before any load: Next on level 3 gives 4 here. The
  // same check after the load shows it is not raised a second time.
  EXPECT_EQ(Menu_Manager::levelNo, c.levelAfter);

  if (!c.scene) {
    EXPECT_EQ(Time::timeScale, 1.0f) << "the time scale is reset even when nothing follows";
    // Seven real seconds outlast the 5 s countdown plus 0.3 s, so a load that was merely delayed
    // would show up here.
    w.RunRealtime(7);
    EXPECT_TRUE(w.engine().FindPath("/GameManager"));
    EXPECT_TRUE(w.AdsCalls().empty());
    return;
  }
  // This holds for the cases with AdsRemoved too: the facade is called either way, and what
  // differs is whether a countdown follows.
  EXPECT_EQ(w.AdsCalls(),
            (std::vector<std::string>{"HideAllBanners_Main", "ShowInterstitialAd_Loading_Main"}));
  const double frame = w.step();
  // The longest case needs about 5.3 s, so 8 s leaves room; running into the limit means the scene
  // was never left.
  LeaveTimes t = RunUntilLoaded(w, 8);
  ASSERT_GE(t.loadReal, 0) << "the scene was not left";
  if (c.adsRemoved) {
    EXPECT_FALSE(t.scaleWasZero) << "no countdown without ads";
    EXPECT_FALSE(w.Shows("/Ads/TimerPanel"));
    // With no countdown the 0.3 s start at the call itself. The load can only happen on a frame,
    // hence the tolerance of one frame.
    EXPECT_NEAR(t.loadGame - gameStart, 0.3, frame);
  } else {
    // Must stop the test when it fails, since countdownEndReal would still be -1 and the
    // differences below would mean nothing.
    ASSERT_TRUE(t.scaleWasZero);
    EXPECT_NEAR(t.countdownEndReal - start, 5.0, frame);
    // The load may not come before 0.3 s of game time, apart from rounding, and at most one frame
    // after it.
    EXPECT_GE(t.loadGame - t.countdownEndGame, 0.3 - 1e-9);
    EXPECT_LE(t.loadGame - t.countdownEndGame, 0.3 + frame);
  }
  EXPECT_FALSE(w.log().Contains("error: ")) << testing::PrintToString(w.log().Lines());
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, c.scene);
  EXPECT_EQ(Menu_Manager::levelNo, c.levelAfter);

  // Only the gameplay scene has a controller that starts up; the menu scene is a bare root object.
  if (std::string(c.scene) == "Bus_GameScene") {
    w.log().Clear();
    w.Frames(1);
    EXPECT_EQ(GameManagr_ForBus::DoorBtnPressCounter, 0) << "the reloaded level started again";
    EXPECT_EQ(w.AdsCalls(),
              (std::vector<std::string>{"HideAllBanners_Main", "ShowBannerAd_Main(1)"}));
  }
}

// Next has three outcomes: level 3 moves on to 4, level 5 goes to the menu and stays 5, and level
// 6 loads nothing. Restart and Menu keep the number at each tested level. The names become test
// names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Leaving,
    testing::Values(LeaveCase{"RestartLevel3", Leave::Restart, 3, false, "Bus_GameScene", 3},
                    LeaveCase{"RestartLevel5", Leave::Restart, 5, false, "Bus_GameScene", 5},
                    LeaveCase{"RestartLevel6", Leave::Restart, 6, false, "Bus_GameScene", 6},
                    LeaveCase{"MenuLevel3", Leave::Menu, 3, false, "Menu_Manager", 3},
                    LeaveCase{"MenuLevel5", Leave::Menu, 5, false, "Menu_Manager", 5},
                    LeaveCase{"MenuLevel6", Leave::Menu, 6, false, "Menu_Manager", 6},
                    LeaveCase{"NextLevel3", Leave::Next, 3, false, "Bus_GameScene", 4},
                    LeaveCase{"NextLevel5", Leave::Next, 5, false, "Menu_Manager", 5},
                    LeaveCase{"NextLevel6", Leave::Next, 6, false, nullptr, 6},
                    LeaveCase{"RestartWithoutAds", Leave::Restart, 3, true, "Bus_GameScene", 3},
                    LeaveCase{"NextWithoutAds", Leave::Next, 3, true, "Bus_GameScene", 4}),
    [](const testing::TestParamInfo<LeaveCase>& i) { return std::string(i.param.what); });

TEST(LevelComplete, ShowsThePanelAndPaysOnceWhenCalledTwice) {
  LevelWorld w(2, 3);
  // Level 3 is the highest one open in mode 2, so completing it has to raise the stored value to
  // 4.
  w.store().SetInt("levels1", 3);
  w.Load();
  w.Frames(2);
  Object& manager = w.At("/GameManager");
  // The input is switched on and the driving camera off, the opposite of what LevelComplete must
  // leave behind.
  manager.GetComponent<engine::OnScreenInput>()->SetEnabled(true);
  auto& drivingCamera = Bus_Load::Instance->DrivingCamera();
  drivingCamera.SetEnabled(false);

  w.gm().LevelComplete();
  EXPECT_FALSE(manager.GetComponent<engine::OnScreenInput>()->enabled());
  EXPECT_TRUE(drivingCamera.enabled());
  EXPECT_FALSE(w.Shows("/Canvas/LevelCompletePanel")) << "the panel comes one frame later";
  w.Frames(1);
  EXPECT_TRUE(w.Shows("/Canvas/LevelCompletePanel"));
  EXPECT_TRUE(w.Shows("/ResultCamera"));
  EXPECT_EQ(w.store().GetInt("coins"), 1500);
  EXPECT_EQ(w.store().GetInt("levels1"), 4);

  // The second call comes after the panel is up and the payment is stored, so a repeated payment
  // would give 3000 and a repeated unlock 5.
  w.gm().LevelComplete();
  w.Frames(1);
  EXPECT_EQ(w.store().GetInt("coins"), 1500);
  EXPECT_EQ(w.store().GetInt("levels1"), 4);
  EXPECT_EQ(w.log().Count("Mode 2"), 1) << "the level ends once: the unlock rule runs once";

  // The label counts up over time, so it is read only after 2.1 s of game time.
  w.RunFor(2.1);
  EXPECT_EQ(w.Text("/Canvas/LevelCompletePanel/TotalCoins"), "2,000");
}

// Each passenger who gets off completes the level again, about a second apart: the counter goes
// on counting up to 2000 once, it never starts over.
TEST(LevelComplete, TheCoinCounterRunsOnceAcrossRepeatedCompletions) {
  LevelWorld w(1, 1);
  w.Load();
  w.Frames(2);
  // Drops the thousands separator, so "1,234" gives 1234. An empty label counts as 0, because
  // std::stoi throws on text without digits.
  const auto shown = [&] {
    std::string digits;
    for (char c : w.Text("/Canvas/LevelCompletePanel/TotalCoins"))
      if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? 0 : std::stoi(digits);
  };
  w.gm().LevelComplete();
  int last = 0;
  for (int passenger = 0; passenger < 3; ++passenger) {
    w.RunFor(0.6);
    EXPECT_GE(shown(), last) << "the counter started again at passenger " << passenger;
    last = shown();
    // Completes again in the middle of the count; two frames later the label must not have fallen
    // below the value read just before.
    w.gm().LevelComplete();
    w.Frames(2);
    EXPECT_GE(shown(), last) << "the counter started again at passenger " << passenger;
  }
  // Without this, a label stuck at 0 would pass each comparison in the loop.
  EXPECT_GT(last, 1000);
  w.RunFor(0.5);
  EXPECT_EQ(w.Text("/Canvas/LevelCompletePanel/TotalCoins"), "2,000");
}

// The failed panel says why the level failed: the first failure's reason stays.
TEST(LevelFail, ThePanelSaysWhyTheLevelFailed) {
  struct Case {
    const char* what;
    std::vector<const char*> reasons;  // nullptr: LevelFail without a reason
    const char* shown;
  };
  const Case cases[] = {
      {"obstacle", {"You drove into an obstacle."}, "You drove into an obstacle."},
      {"time then obstacle", {"Time is up.", "You drove into an obstacle."}, "Time is up."},
      {"no reason", {nullptr}, ""},
  };
  // Each case gets a new world, so a reason kept from one failure cannot reach the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelWorld w(1, 2);
    w.Load();
    w.Frames(2);
    for (const char* reason : c.reasons) {
      if (reason)
        w.gm().LevelFailBecause(reason);
      else
        w.gm().LevelFail();
      // The panel comes a frame after the failure, so two frames let the first one settle before a
      // second reason arrives.
      w.Frames(2);
    }
    EXPECT_TRUE(w.Shows("/Canvas/LevelFailPanel"));
    EXPECT_EQ(w.Text("/Canvas/LevelFailPanel/Reason"), c.shown);
  }
}

TEST(LevelFail, CalledAtTimeScaleZeroShowsThePanelWithTimeScaleOneAndStoresNothing) {
  LevelWorld w(1, 2);
  w.Load();
  w.Frames(2);
  Time::timeScale = 0.0f;  // the level timer fails a level with game time stopped
  w.gm().LevelFail();
  // Checked before any frame runs, so the reset has to happen inside LevelFail.
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(w.At("/GameManager").GetComponent<engine::OnScreenInput>()->enabled());
  w.Frames(1);
  EXPECT_TRUE(w.Shows("/Canvas/LevelFailPanel"));
  EXPECT_TRUE(w.Shows("/ResultCamera"));
  EXPECT_FALSE(w.Shows("/Canvas/LevelCompletePanel"));
  w.RunFor(2.1);
  EXPECT_EQ(w.Text("/Canvas/LevelFailPanel/TotalCoinsF"), "0");
  // HasKey tells "nothing was written" from "a 0 was written", which the value alone would not.
  EXPECT_FALSE(w.store().HasKey("coins"));
  EXPECT_FALSE(w.store().HasKey("levels"));
}

}  // namespace
