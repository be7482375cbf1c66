// Full-screen formats: the shown and closed events with the reload on close, one ad at a time,
// rewarded shows that are not ready, and rewards that come only from the network's handler.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/AdsRig.h"
#include "platform/adsdk/AdError.h"

namespace {

using ads_test::AdsRig;
using engine::ads::AdError;
using engine::ads::AdFormat;
using testing_support::World;

// Shows full-screen ads through the facade and the manager, and checks events, callbacks and load
// requests both at the call and after the ad's roughly 5 s on screen. An ad is used up by showing,
// so its slot empties and a new request follows the close. Formats are made unready by giving the
// sandbox this load error before the start-up, which leaves their slots empty. Loads are compared
// with a count taken after the start-up, so that the requests of a single show can be told apart.
const AdError kNoNetwork{AdError::kNetworkError, "Network error."};

TEST(FullScreen, AnInterstitialRaisesShownAndClosedAndIsReloadedBeforeTheClosedEvent) {
  World w;
  AdsRig rig(w);
  rig.StartAndLoad();
  std::vector<std::string> events;
  rig.manager.FullScreenAd_Shown.Subscribe([&] { events.push_back("shown"); });
  // Reads the load count and the flag at the moment of the event. "closed after 2 loads, showing
  // off" means that the first load and the reload are both requested, and the flag is cleared,
  // before subscribers are told.
  rig.manager.FullScreenAd_Closed.Subscribe([&] {
    events.push_back("closed after " + std::to_string(rig.Loads(AdFormat::Interstitial)) +
                     " loads, showing " + (rig.manager.isShowingInterstitial ? "on" : "off"));
  });
  ASSERT_EQ(rig.Loads(AdFormat::Interstitial), 1);

  rig.ads.ShowInterstitialAd_Main();
  EXPECT_THAT(events, testing::ElementsAre("shown"));
  EXPECT_TRUE(rig.manager.isShowingInterstitial);

  w.log().Clear();
  // Goes straight to the manager while the interstitial is up; the log was cleared, so the refusal
  // must be this one line.
  rig.manager.ShowInterstitialAd(0);
  EXPECT_THAT(rig.Lines(), testing::ElementsAre("AnyFullScreenAdShowing == true"));
  EXPECT_EQ(rig.Loads(AdFormat::Interstitial), 1) << "a refused show requests nothing";

  w.RunRealtime(5.1);
  EXPECT_THAT(events, testing::ElementsAre("shown", "closed after 2 loads, showing off"));
  EXPECT_TRUE(w.log().Contains("Interstitial ad 0 full screen content closed. "));
  EXPECT_FALSE(rig.manager._interstitialAd[0]) << "the used ad is gone until the new one loads";
  // The reload was requested at the close; this is the time it needs to arrive.
  w.RunRealtime(1.1);
  ASSERT_TRUE(rig.manager._interstitialAd[0]);
  EXPECT_TRUE(rig.manager._interstitialAd[0]->CanShowAd());
}

// A rewarded show that is not ready: `failed` once, and what is loaded instead.
struct NotReadyCase {
  const char* what;
  // False gives the format a load error, so its slot is still empty after the start-up.
  bool rewardedLoads, rewardedInterstitialLoads;  // sandbox fills these formats
  // Takes the reward callback first and the failed callback second.
  std::function<void(AdsRig&, AdCallback, AdCallback)> show;
  int failed;
  // Requests made by the show call itself, on top of those of the start-up.
  int newRewardedLoads, newRewardedInterstitialLoads;
  bool shows;
};
void PrintTo(const NotReadyCase& c, std::ostream* os) {
  *os << c.what;
}

// The default rig has one rewarded unit, so index 1 is past the end: the show fails, and there is
// no slot to load. With neither format ready, the facade's rewarded show asks for a rewarded
// interstitial and not for a rewarded ad. In the fallback row it requests the missing rewarded ad
// and shows the rewarded interstitial, so `failed` stays at 0 and the reward is given.
const NotReadyCase kNotReady[] = {
    {"ManagerRewarded", false, true,
     [](AdsRig& r, AdCallback ok, AdCallback no) { r.manager.ShowRewardedAd(0, ok, no); }, 1, 1, 0,
     false},
    {"ManagerRewardedPastTheEnd", true, true,
     [](AdsRig& r, AdCallback ok, AdCallback no) { r.manager.ShowRewardedAd(1, ok, no); }, 1, 0, 0,
     false},
    {"ManagerRewardedInterstitial", true, false,
     [](AdsRig& r, AdCallback ok, AdCallback no) {
       r.manager.ShowRewardedInterstitalAd(0, ok, no);
     },
     1, 0, 1, false},
    // The facade's rewarded show falls back on a rewarded interstitial, and asks for one when
    // neither is ready.
    {"FacadeRewardedNeitherReady", false, false,
     [](AdsRig& r, AdCallback ok, AdCallback no) { r.ads.ShowRewardedAd_Main(0, ok, no); }, 1, 0, 1,
     false},
    {"FacadeRewardedFallsBack", false, true,
     [](AdsRig& r, AdCallback ok, AdCallback no) { r.ads.ShowRewardedAd_Main(0, ok, no); }, 0, 1, 0,
     true},
    {"FacadeRewardedInterstitial", true, false,
     [](AdsRig& r, AdCallback ok, AdCallback no) {
       r.ads.ShowRewardedInterstitialAd_Main(0, ok, no);
     },
     1, 0, 1, false},
};

class RewardedNotReady : public testing::TestWithParam<NotReadyCase> {};

TEST_P(RewardedNotReady, CallsFailedOnceAndAsksForTheRightFormat) {
  const NotReadyCase& c = GetParam();
  World w;
  AdsRig rig(w);
  if (!c.rewardedLoads) rig.sandbox().rewarded.loadError = kNoNetwork;
  if (!c.rewardedInterstitialLoads) rig.sandbox().rewardedInterstitial.loadError = kNoNetwork;
  rig.StartAndLoad();
  // The failed attempts of the start-up are included here, so they cancel out below.
  const int rewardedLoads = rig.Loads(AdFormat::Rewarded);
  const int riLoads = rig.Loads(AdFormat::RewardedInterstitial);

  int rewards = 0, failures = 0;
  c.show(
      rig, [&] { ++rewards; }, [&] { ++failures; });
  EXPECT_EQ(failures, c.failed);
  // Checked before time runs, so the reload after a shown ad's close cannot blur the count.
  EXPECT_EQ(rig.Loads(AdFormat::Rewarded), rewardedLoads + c.newRewardedLoads);
  EXPECT_EQ(rig.Loads(AdFormat::RewardedInterstitial), riLoads + c.newRewardedInterstitialLoads);
  EXPECT_EQ(rig.network().ShowingAd().has_value(), c.shows);
  // Lets a shown ad run to its end. The failure count is checked again to catch a second, late
  // call.
  w.RunRealtime(5.5);
  EXPECT_EQ(rewards, c.shows ? 1 : 0);
  EXPECT_EQ(failures, c.failed);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedNotReady, testing::ValuesIn(kNotReady),
                         [](const testing::TestParamInfo<NotReadyCase>& i) {
                           return std::string(i.param.what);
                         });

TEST(FullScreen, RewardsComeOnlyFromWatchingToTheEnd) {
  World w;
  AdsRig rig(w);
  rig.StartAndLoad();
  int rewards = 0, failures = 0;
  auto reward = [&] { ++rewards; };
  auto failed = [&] { ++failures; };

  rig.ads.ShowRewardedAd_Main(0, reward, failed);
  ASSERT_TRUE(rig.network().ShowingAd());
  w.RunRealtime(1);
  // After 1 s of about 5 s, so the reward is not yet earned. Closing early is not a failure
  // either: neither callback is called.
  rig.network().CloseShowingAd();  // closed early
  // Time for the close to be handled and for the next ad to load, as the second show needs a
  // filled slot.
  w.RunRealtime(1.5);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(failures, 0);
  EXPECT_FALSE(rig.manager.isShowingRewarded);

  ASSERT_TRUE(rig.manager._rewardedAd[0]) << "reloaded after the close";
  rig.ads.ShowRewardedAd_Main(0, reward, failed);
  w.RunRealtime(5.5);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(failures, 0);
}

}  // namespace
