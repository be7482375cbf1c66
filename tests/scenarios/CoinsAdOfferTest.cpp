// The level-complete panel's rewarded ad on the real content: the menu's ad set-up with the
// sandbox network, a level completed that pays, and the offer tapped as a player taps it. Only an
// ad watched to its end pays the completion's coins again, once; every other end leaves the
// coins as they were and says so on the panel.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/Menu_Manager.h"
#include "gameplay/CoinsAdOffer.h"
#include "gameplay/GameManagr_ForBus.h"
#include "platform/adsdk/AdError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenarios/AdsMenu.h"
#include "scenarios/GameScene.h"

namespace {

using engine::ads::SandboxSettings;

constexpr const char* kPanel = "/Canvas/LevelCompletePanel/";

struct Level {
  scenarios::AdsMenu w;

  // The menu with its ads, `network` set before the first frame, a few seconds for the rewarded
  // ad to load (or not), then mode 2 level `level` completed with the save's progress at
  // `progress` and 1500 coins.
  Level(const std::function<void(SandboxSettings&)>& network, int level = 1, int progress = 0) {
    w.store().SetString("name", "Pat");
    w.store().SetInt("coins", 1500);
    if (progress) w.store().SetInt("levels1", progress);
    w.Open();
    network(w.network().settings());
    w.RunRealtime(12);
    scenarios::LoadLevel(w, 2, level);
    w.Frames(3);
    GameManagr_ForBus::Instance->LevelComplete();
    w.Frames(2);
  }
  engine::Object& At(const std::string& name) {
    engine::Object* o = w.engine().FindPath(std::string(kPanel) + name);
    if (!o) throw std::runtime_error("the complete panel has no " + name);
    return *o;
  }
  bool Offered() { return At("WatchAdButton").activeInHierarchy(); }
  void Tap() { At("WatchAdButton").RequireComponent<engine::Button>().Click(); }
  std::string Notice() { return At("AdNotice").RequireComponent<engine::Text>().text; }
  int Coins() { return w.store().GetInt("coins"); }
};

struct Case {
  const char* what;
  std::function<void(SandboxSettings&)> network;
  int taps;
  std::string notice;
  int coins;  // after the ad, counting the completion's 1500
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.what;
}

class RewardedAdOffer : public testing::TestWithParam<Case> {};

TEST_P(RewardedAdOffer, PaysOnlyForAnAdWatchedToItsEnd) {
  const Case& c = GetParam();
  Level level(c.network);
  ASSERT_EQ(level.Coins(), 3000) << "the completion paid";
  ASSERT_TRUE(level.Offered());
  for (int tap = 0; tap < c.taps; ++tap) level.Tap();  // all in the same frame
  EXPECT_FALSE(level.Offered()) << "the offer is taken";
  level.w.RunRealtime(8);  // the sandbox's ad stays up 5 s
  EXPECT_EQ(level.Notice(), c.notice);
  EXPECT_EQ(level.Coins(), c.coins);
  level.Tap();  // the hidden button again, later: nothing
  level.w.RunRealtime(8);
  EXPECT_EQ(level.Coins(), c.coins);
}

INSTANTIATE_TEST_SUITE_P(
    CompletePanel, RewardedAdOffer,
    testing::Values(
        Case{"watched to the end", [](SandboxSettings&) {}, 1, CoinsAdOffer::PaidText(1500), 4500},
        Case{"a double tap pays once", [](SandboxSettings&) {}, 2, CoinsAdOffer::PaidText(1500),
             4500},
        // The facade falls back on a rewarded interstitial: neither form is ready.
        Case{"no ad ready: every load fails",
             [](SandboxSettings& s) { s.rewarded.fillRate = s.rewardedInterstitial.fillRate = 0; },
             1, CoinsAdOffer::kNoAd, 3000},
        Case{"no ad ready: a slow network is still loading",
             [](SandboxSettings& s) {
               s.rewarded.loadLatency = s.rewardedInterstitial.loadLatency = 120;
             },
             1, CoinsAdOffer::kNoAd, 3000},
        Case{"the rewarded form fails to load, the rewarded interstitial plays",
             [](SandboxSettings& s) { s.rewarded.fillRate = 0; }, 1, CoinsAdOffer::PaidText(1500),
             4500},
        Case{"closed before its end", [](SandboxSettings& s) { s.reward.earned = false; }, 1,
             CoinsAdOffer::kClosedEarly, 3000},
        Case{"failed to show",
             [](SandboxSettings& s) {
               s.rewarded.showError =
                   engine::ads::AdError{engine::ads::AdError::kInternalError, "Internal error."};
             },
             1, CoinsAdOffer::kNotShown, 3000}));

// A completion that pays nothing offers nothing: a level done before, and a practice run of a
// level the save has not opened.
TEST(RewardedAdOffer, IsNotMadeWhenTheCompletionDidNotPay) {
  struct NoPay {
    const char* what;
    int level, progress;
  };
  for (const NoPay& c : {NoPay{"level 1 again", 1, 3}, NoPay{"practice run", 4, 0}}) {
    SCOPED_TRACE(c.what);
    Level level([](SandboxSettings&) {}, c.level, c.progress);
    EXPECT_EQ(level.Coins(), 1500);
    EXPECT_FALSE(level.Offered());
    level.Tap();
    level.w.RunRealtime(8);
    EXPECT_EQ(level.Coins(), 1500);
    EXPECT_EQ(level.Notice(), "");
  }
}

}  // namespace

namespace {

// Next tapped while the ad is up (the window's ad covers the panel; a key or a second pointer
// still reaches it): the level is left, and the ad watched to its end still pays, once.
TEST(RewardedAdOffer, PaysWhenTheLevelIsLeftWhileTheAdIsUp) {
  Level level([](SandboxSettings&) {});
  // A handle, not the address: the next level's object may be built where this one was.
  const engine::Ref<GameManagr_ForBus> played(GameManagr_ForBus::Instance.get());
  level.Tap();
  level.At("Next").RequireComponent<engine::Button>().Click();
  level.w.RunRealtime(15);
  EXPECT_TRUE(!played && GameManagr_ForBus::Instance.get()) << "the level was left";
  EXPECT_EQ(Menu_Manager::levelNo, 2);
  EXPECT_EQ(level.Coins(), 4500);
}

}  // namespace
