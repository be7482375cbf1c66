// The ad set-up of the real menu scene under a sandbox network that is slower or less polite
// than the default one: the start-up, the menu's own banner, the interstitial behind the
// loading countdown, and the copy of the set-up that every return to the menu creates.
#include <gtest/gtest.h>

#include "ads/AdsController.h"
#include "ads/MainAdsManager.h"
#include "app/PilotRun.h"
#include "platform/adsdk/AdFormat.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "scenarios/AdsMenu.h"

namespace {

using engine::ads::AdFormat;
using scenarios::AdsMenu;

TEST(AdsOnTheMenu, TheFirstMenuVisitShowsTheMenuBannerAskedForBeforeTheManagerStarted) {
  AdsMenu w;
  w.Open();
  w.RunRealtime(2);
  ASSERT_EQ(w.manager()._bannerViews.size(), 3u);
  ASSERT_TRUE(w.manager()._bannerViews[0]) << "the menu's request at its creation was kept";
  EXPECT_TRUE(w.manager()._bannerViews[0]->IsVisible());
  EXPECT_EQ(w.network().LoadCount(AdFormat::Banner), 1);
}

// The network finishes starting while the first interstitial is on screen: the unit loading
// that follows leaves that ad alone, it closes as usual, and the menu stays playable.
TEST(AdsOnTheMenu, ASlowNetworkStartDuringTheFirstInterstitialLeavesTheMenuPlayable) {
  AdsMenu w;
  w.network().settings().initialization.latency = 6;
  w.Open();
  w.Frames(1);
  w.ads().ShowInterstitialAd_Loading_Main();  // as leaving the mode selection does
  ASSERT_TRUE(w.RunUntil([&] { return w.network().ShowingAd().has_value(); }, 6));
  EXPECT_TRUE(w.CoverUp());
  ASSERT_TRUE(w.RunUntil([&] { return MainAdsManager::_isInitialized == true; }, 3));
  w.Frames(2);
  EXPECT_TRUE(w.network().ShowingAd()) << "the ad on screen is neither reloaded nor destroyed";
  ASSERT_TRUE(w.RunUntil([&] { return !w.network().ShowingAd(); }, 6));
  w.Frames(1);
  EXPECT_FALSE(w.manager().isShowingInterstitial);
  EXPECT_FALSE(w.CoverUp());
  EXPECT_EQ(engine::Time::timeScale, 1.0f);

  Autopilot& pilot = w.Pilot();
  pilot.PlayLevelFromMenu(1, 1);
  ASSERT_TRUE(w.RunUntil([&] { return pilot.finished(); }, 120));
  EXPECT_EQ(pilot.exitCode(), 0);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, PilotRun::kGameScene);
  EXPECT_GE(w.network().LoadCount(AdFormat::Interstitial), 2) << "reloaded after it closed";
}

// At a cold start the countdown asks for interstitial 0 and, a moment later, so does the unit
// loading after the network has started: one load, one ad.
TEST(AdsOnTheMenu, TheCountdownAndTheStartUpNeverLoadTheSameSlotTwiceAtOnce) {
  AdsMenu w;
  w.Open();
  w.Frames(1);
  w.ads().ShowInterstitialAd_Loading_Main();
  w.RunRealtime(0.9);
  ASSERT_EQ(MainAdsManager::_isInitialized, true);
  EXPECT_EQ(w.network().LoadCount(AdFormat::Interstitial), 1);
  ASSERT_TRUE(w.RunUntil([&] { return w.network().ShowingAd().has_value(); }, 6));
  EXPECT_EQ(w.network().ShowingAd()->id, w.manager()._interstitialAd[0]->id());
}

// The network fails to start at the first visit; the player goes back to the menu (a copy of
// the ad set-up comes and destroys itself): the surviving manager starts the network this time
// and has its interstitial and app-open ads for the rest of the run.
TEST(AdsOnTheMenu, AfterAFailedStartTheSurvivorStartsTheNetworkWhenTheMenuComesBack) {
  AdsMenu w;
  w.network().settings().initialization.fails = true;
  w.Open();
  w.RunRealtime(2);
  ASSERT_FALSE(MainAdsManager::_isInitialized.has_value());
  MainAdsManager& survivor = w.manager();

  w.network().settings().initialization.fails = false;
  engine::SceneManager::LoadScene(Autopilot::kMenuScene);
  w.RunRealtime(3);
  ASSERT_EQ(&w.manager(), &survivor);
  EXPECT_EQ(MainAdsManager::_isInitialized, true);
  ASSERT_EQ(survivor._interstitialAd.size(), 1u);
  EXPECT_TRUE(survivor._interstitialAd[0]) << "the survivor's unit loading ran";
  EXPECT_TRUE(survivor._appOpenAd) << "and its app-open load";
  EXPECT_EQ(w.network().LoadCount(AdFormat::AppOpen), 1);
}

}  // namespace
