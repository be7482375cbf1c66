// The facade with its advertising manager: the "AdsRemoved" switch, and the loading countdown
// in front of an interstitial that loads, never loads, or is already there.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsRig.h"
#include "ads/LoadAds.h"
#include "ads/RewardReadyCheck.h"
#include "platform/adsdk/AdError.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"

namespace {

using ads_test::AdsRig;
using engine::Time;
using engine::ads::AdError;
using engine::ads::AdFormat;
using testing_support::World;

// Calls the facade as the game would and watches the loading panel, its number, the time scale and
// the ad on screen. The countdown is measured in real seconds because game time stands still
// meanwhile, so the waits are placed just before and just after the moment a change is due.
// Settings such as "AdsRemoved", load errors and countdown options are put in place before
// StartAndLoad. Showing tells which format is on screen, and is false if there is no ad at all.
bool Showing(const AdsRig& rig, AdFormat format) {
  auto ad = rig.network().ShowingAd();
  return ad && ad->format == format;
}

TEST(Facade, AdsRemovedShowsNoBannerAndNoPanelButRewardedAdsStillWork) {
  World w;
  w.store().SetInt("AdsRemoved", 1);
  AdsRig rig(w);
  rig.StartAndLoad();
  // The start-up still loads interstitials, so the later check compares with this count and not
  // with 0.
  const int interstitialLoads = rig.Loads(AdFormat::Interstitial);

  rig.ads.HideAllBanners_Main();
  rig.ads.ShowBannerAd_Main(1);
  rig.ads.ShowInterstitialAd_Loading_Main();
  EXPECT_FALSE(rig.panel.activeSelf());
  // With ads removed the countdown must not even begin, or the game would stand still with nothing
  // to show.
  EXPECT_EQ(Time::timeScale, 1.0f);
  w.RunRealtime(2);
  EXPECT_TRUE(rig.network().Banners().empty());
  EXPECT_EQ(rig.Loads(AdFormat::Banner), 0);
  EXPECT_FALSE(rig.network().ShowingAd());
  EXPECT_EQ(rig.Loads(AdFormat::Interstitial), interstitialLoads);

  int rewards = 0, failures = 0;
  rig.ads.ShowRewardedAd_Main([&] { ++rewards; }, [&] { ++failures; });
  EXPECT_TRUE(Showing(rig, AdFormat::Rewarded));
  // Longer than the ad's roughly 5 s, so it is watched to the end and the reward is due.
  w.RunRealtime(5.5);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(failures, 0);
}

TEST(FacadeCountdown, AnInterstitialThatNeverLoadsIsAskedForAtTheStartAndNotShown) {
  World w;
  AdsRig rig(w);
  // Makes the load at start-up fail, so the countdown begins with an empty slot.
  rig.sandbox().interstitial.loadError = AdError{AdError::kNetworkError, "Network error."};
  rig.StartAndLoad();
  const int loads = rig.Loads(AdFormat::Interstitial);

  rig.ads.ShowInterstitialAd_Loading_Main();
  EXPECT_EQ(rig.Loads(AdFormat::Interstitial), loads + 1) << "the empty slot is loaded at once";
  EXPECT_EQ(rig.display.text, "5");
  // After 4.9 of 5 s the last second is still displayed; 0.2 s more make 5.1 s and end the
  // countdown.
  w.RunRealtime(4.9);
  EXPECT_TRUE(rig.panel.activeSelf());
  EXPECT_EQ(rig.display.text, "1");
  w.RunRealtime(0.2);
  EXPECT_FALSE(rig.panel.activeSelf());
  EXPECT_EQ(rig.display.text, "0");
  // The game must run again even though no ad followed.
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(rig.network().ShowingAd());
}

TEST(FacadeCountdown, WithShowWhenLoadedALoadedAdFollowsAfterTheFirstSecond) {
  World w;
  AdsRig rig(w);
  rig.ads._LoadingAdStuff.ShowWhenLoaded = true;
  rig.StartAndLoad();

  rig.ads.ShowInterstitialAd_Loading_Main();
  // The ad is already loaded, but just under one second nothing has changed. At 1.05 s the number
  // jumps from 5 to 0 and the ad shows, without the other four seconds.
  w.RunRealtime(0.95);
  EXPECT_EQ(rig.display.text, "5");
  EXPECT_FALSE(rig.network().ShowingAd());
  w.RunRealtime(0.1);
  EXPECT_EQ(rig.display.text, "0");
  EXPECT_FALSE(rig.panel.activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_TRUE(Showing(rig, AdFormat::Interstitial));
  EXPECT_TRUE(rig.cover.activeSelf());
}

TEST(FacadeCountdown, ZeroSecondsShowsALoadedAdWithinTheCall) {
  World w;
  AdsRig rig(w);
  // With no seconds to count, the ad must show inside the call; the checks below run without any
  // time passing.
  rig.ads._LoadingAdStuff._CountdownTime = 0;
  rig.StartAndLoad();

  rig.ads.ShowInterstitialAd_Loading_Main();
  EXPECT_EQ(rig.display.text, "0");
  EXPECT_FALSE(rig.panel.activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_TRUE(Showing(rig, AdFormat::Interstitial));
}

TEST(FacadeCountdown, TwoOverlappingCountdownsShowOneInterstitial) {
  World w;
  AdsRig rig(w);
  engine::Object& dialog = w.Create("Dialog");
  // Inactive while LoadAds is added, so its countdown starts at the later SetActive(true) and not
  // here.
  dialog.SetActive(false);
  w.Add<LoadAds>(dialog);
  rig.StartAndLoad();
  int shown = 0;
  rig.manager.FullScreenAd_Shown.Subscribe([&] { ++shown; });

  rig.ads.ShowInterstitialAd_Loading_Main();
  w.RunRealtime(2);
  dialog.SetActive(true);  // a second countdown, and the dialog banner
  // 2 + 3.05 = 5.05 s: the first countdown, due at 5 s, has just ended, while the second, started
  // at 2 s, is due at 7 s.
  w.RunRealtime(3.05);
  EXPECT_EQ(shown, 1) << "the first countdown ends and shows the interstitial";
  EXPECT_FALSE(rig.panel.activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(rig.BannerVisible(2)) << "hidden for the interstitial";
  // Now at 7.05 s, past the end of the second countdown. The interstitial from second 5 is still
  // up, so another show must be refused.
  w.RunRealtime(2);
  EXPECT_EQ(rig.display.text, "0") << "the second countdown ended on the hidden panel";
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(Showing(rig, AdFormat::Interstitial));
}

TEST(RewardReadyCheck, TheButtonIsPressableOnlyIfARewardedAdHadLoadedWhenItStarted) {
  for (bool loaded : {false, true}) {
    World w;
    AdsRig rig(w);
    if (!loaded) rig.sandbox().rewarded.loadError = AdError{AdError::kNoFill, "No fill."};
    rig.StartAndLoad();
    engine::Object& panel = w.Create("RewardPanel");
    auto& button = w.Add<engine::Button>(panel);
    w.Add<RewardReadyCheck>(panel);
    // One frame lets the component start and set the button; the loads were settled beforehand by
    // StartAndLoad.
    w.Frames(1);
    EXPECT_EQ(button.interactable, loaded) << loaded;
  }
}

}  // namespace
