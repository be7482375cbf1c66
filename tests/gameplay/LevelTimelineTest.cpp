// A headless run of the small gameplay scene: the level starts, is completed and paid, and is
// restarted through the loading countdown. What a player would see is written into the log as
// it changes, so the run's timeline holds the game's own lines and the screen in one order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frontend/Menu_Manager.h"
#include "gameplay/GameManagr_ForBus.h"
#include "gameplay/LevelScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "support/InOrder.h"
#include "support/World.h"

namespace {

using testing_support::InOrder;
using testing_support::World;

// Writes "screen: <what>" when something a player sees changes.
class ScreenWatch {
 public:
  explicit ScreenWatch(World& w) : w_(w) {}
  void Sample() {
    Note("objective panel", Shows("/Canvas/ObjectivePanel"));
    Note("complete panel", Shows("/Canvas/LevelCompletePanel"));
    Note("loading panel", Shows("/Ads/TimerPanel"));
    Note("time stopped", engine::Time::timeScale == 0.0f);
    NoteText("countdown", "/Ads/TimerPanel/Countdown");
    NoteText("coins", "/Canvas/LevelCompletePanel/TotalCoins");
    const int coins = w_.store().GetInt("coins");
    if (coins != coins_) engine::Log::Info("screen: saved coins " + std::to_string(coins));
    coins_ = coins;
  }

 private:
  engine::Object* Find(const std::string& path) {
    // The facade of the first scene load, not a later copy that is about to go.
    for (engine::Object* root : w_.engine().roots()) {
      if (root->persistent() && path.rfind("/Ads/", 0) == 0) return root->Find(path.substr(5));
    }
    return w_.engine().FindPath(path);
  }
  bool Shows(const std::string& path) {
    engine::Object* o = Find(path);
    return o && o->activeInHierarchy();
  }
  void Note(const std::string& what, bool now) {
    bool& was = shown_[what];
    if (now != was) engine::Log::Info("screen: " + what + (now ? " shown" : " hidden"));
    was = now;
  }
  void NoteText(const std::string& what, const std::string& path) {
    engine::Object* o = Find(path);
    if (!o) return;
    const std::string& text = o->GetComponent<engine::Text>()->text;
    std::string& was = texts_[what];
    if (text != was && !text.empty()) engine::Log::Info("screen: " + what + " " + text);
    was = text;
  }

  World& w_;
  std::map<std::string, bool> shown_;
  std::map<std::string, std::string> texts_;
  int coins_ = 0;
};

TEST(LevelTimeline, StartCompletionWithPaymentAndRestartThroughTheCountdown) {
  World w;
  Menu_Manager::mode = 1;
  Menu_Manager::levelNo = 1;
  Menu_Manager::carNumber = 1;
  ScreenWatch watch(w);
  LevelScene::Load(w);
  auto run = [&](double seconds) {
    const double end = engine::Time::realtimeSinceStartup + seconds;
    while (engine::Time::realtimeSinceStartup < end - 1e-9) {
      w.Frames(1);
      watch.Sample();
    }
  };

  run(1);
  GameManagr_ForBus::Instance->LevelComplete();  // as the route's finish does
  run(3);
  engine::Log::Info("player: Restart");
  GameManagr_ForBus::Instance->Restart();
  run(6);

  EXPECT_FALSE(w.log().Contains("error")) << testing::PrintToString(w.log().Lines());
  EXPECT_TRUE(InOrder(w.log().Lines(),
                      {"ads: HideAllBanners_Main",      "ads: ShowBannerAd_Main(1)",
                       "screen: objective panel shown", "Mode 1",
                       "screen: complete panel shown",  "screen: saved coins 1500",
                       "screen: coins 2,000",           "player: Restart",
                       "ads: HideAllBanners_Main",      "ads: ShowInterstitialAd_Loading_Main",
                       "screen: loading panel shown",   "screen: time stopped shown",
                       "screen: countdown 5",           "screen: countdown 4",
                       "screen: countdown 3",           "screen: countdown 2",
                       "screen: countdown 1",           "screen: loading panel hidden",
                       "screen: time stopped hidden",   "screen: countdown 0",
                       "screen: complete panel hidden", "ads: HideAllBanners_Main",
                       "ads: ShowBannerAd_Main(1)"}));
  EXPECT_EQ(w.log().Count("Mode 1"), 1);
  EXPECT_EQ(w.store().GetInt("levels"), 2);
}

}  // namespace
