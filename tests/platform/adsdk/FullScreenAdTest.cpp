/*
 * Runs full-screen ads through simulated frames and checks which events they raise, in what order
 * and at which frame. An ad is loaded through a callback, shown, and then watched while the world
 * advances; its events reach the handlers from the frame loop, so each test steps time before it
 * looks at them. The network's settings decide latency, open time, revenue and forced errors. Its
 * record of the showing ad is what keeps a second ad off the screen.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/adsdk/AdNetwork.h"
#include "platform/adsdk/AppOpenAd.h"
#include "platform/adsdk/InterstitialAd.h"
#include "platform/adsdk/RewardedAd.h"
#include "platform/adsdk/RewardedInterstitialAd.h"
#include "platform/core/Time.h"
#include "support/World.h"

namespace {

using engine::Time;
using engine::ads::AdError;
using engine::ads::AdFormat;
using engine::ads::AdNetwork;
using engine::ads::AdRequest;
using engine::ads::AdValue;
using engine::ads::FullScreenAd;
using engine::ads::InterstitialAd;
using engine::ads::Reward;
using engine::ads::RewardedAd;
using engine::ads::TestUnitId;
using testing::ElementsAre;
using testing_support::World;

// Records every event of the ads it is attached to, in order, as "<tag>:<event>".
struct Recorder {
  // Several ads may share one recorder, so this single list also shows how their events
  // interleave.
  std::vector<std::string> events;
  std::vector<AdValue> paid;
  // Grows only with a failed event, so at(0) is the first failure however many other events came
  // before it.
  std::vector<AdError> errors;

  // The handlers keep a pointer to this recorder and their own copy of the tag, so the recorder
  // must stay where it is and outlive every frame in which the ad may still raise an event.
  // Attaching replaces the six handlers; a test that needs one of its own assigns it after this
  // call.
  void Attach(FullScreenAd& ad, const std::string& tag) {
    ad.OnAdFullScreenContentOpened = [this, tag] { events.push_back(tag + ":opened"); };
    ad.OnAdImpressionRecorded = [this, tag] { events.push_back(tag + ":impression"); };
    ad.OnAdPaid = [this, tag](const AdValue& v) {
      events.push_back(tag + ":paid");
      paid.push_back(v);
    };
    ad.OnAdClicked = [this, tag] { events.push_back(tag + ":clicked"); };
    ad.OnAdFullScreenContentClosed = [this, tag] { events.push_back(tag + ":closed"); };
    ad.OnAdFullScreenContentFailed = [this, tag](const AdError& e) {
      events.push_back(tag + ":failed");
      errors.push_back(e);
    };
  }
};

// Starts a load and steps the world until the callback hands over an ad. The error is dropped, so
// a refused load leaves the pointer null, waits out the limit of 30 and returns null. Callers that
// do not check the result rely on the load being filled.
template <class Ad>
std::shared_ptr<Ad> LoadNow(World& w, AdFormat format) {
  std::shared_ptr<Ad> loaded;
  Ad::Load(TestUnitId(format), AdRequest{},
           [&loaded](std::shared_ptr<Ad> ad, std::optional<AdError>) { loaded = ad; });
  w.RunUntil([&] { return loaded != nullptr; }, 30);
  return loaded;
}

// Members are initialised in declaration order: the world exists before the network is looked up,
// and both are ready when the constructor body changes the settings.
class FullScreenAds : public testing::Test {
 protected:
  // The frame counts and waits in the tests follow from these values. At 60 frames a second a load
  // takes 30 frames and an interstitial stays open for 120. Changing one here means working out
  // those numbers again.
  FullScreenAds() {
    net.settings().interstitial.loadLatency = 0.5;
    net.settings().interstitial.openSeconds = 2;
    net.settings().rewarded.loadLatency = 0.5;
    net.settings().rewarded.openSeconds = 3;
  }
  World w;
  AdNetwork& net = AdNetwork::Get();
};

TEST_F(FullScreenAds, LoadCompletesAfterItsLatencyInRealTimeEvenAtTimeScaleZero) {
  Time::timeScale = 0;  // the loading countdown stops game time while the ad loads
  int frames = 0;
  std::shared_ptr<InterstitialAd> loaded;
  InterstitialAd::Load(TestUnitId(AdFormat::Interstitial), AdRequest{},
                       [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
                         EXPECT_FALSE(e.has_value());
                         loaded = ad;
                       });
  // The bound of 100 turns a load that never completes into a failed frame count instead of an
  // endless loop.
  while (!loaded && frames < 100) {
    w.Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 30);  // 0.5 s at 60 frames a second
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->CanShowAd());
  EXPECT_EQ(loaded->unitId(), TestUnitId(AdFormat::Interstitial));
}

TEST_F(FullScreenAds, NoCompletionInsideTheCallEvenWithoutLatency) {
  // Even a load with nothing to wait for is delivered by the next frame, so a caller can finish
  // its own setup before the callback runs.
  net.settings().interstitial.loadLatency = 0;
  bool done = false;
  InterstitialAd::Load(TestUnitId(AdFormat::Interstitial), AdRequest{},
                       [&](auto, auto) { done = true; });
  EXPECT_FALSE(done);
  w.Frames(1);
  EXPECT_TRUE(done);
}

TEST_F(FullScreenAds, ShowOpensRecordsThePaidImpressionAndClosesAfterItsOpenTime) {
  net.settings().interstitial.revenue = {AdValue::Precision::Precise, "EUR", 5'000'000'000};
  auto ad = LoadNow<InterstitialAd>(w, AdFormat::Interstitial);
  ASSERT_TRUE(ad);
  Recorder r;
  r.Attach(*ad, "i");
  ad->Show();
  EXPECT_TRUE(r.events.empty());  // events come from the frame loop, not from the call
  // Show takes effect in two steps: the ad is used up and the screen is taken within the call,
  // while the opened, impression and paid events wait for the next frame.
  EXPECT_FALSE(ad->CanShowAd());
  ASSERT_TRUE(net.ShowingAd());
  EXPECT_EQ(net.ShowingAd()->format, AdFormat::Interstitial);
  EXPECT_EQ(net.ShowingAd()->label, "Test Ad");
  w.Frames(1);
  EXPECT_THAT(r.events, ElementsAre("i:opened", "i:impression", "i:paid"));
  ASSERT_EQ(r.paid.size(), 1u);
  EXPECT_EQ(r.paid[0].valueMicros, 5'000'000'000);  // beyond 32 bits, carried whole
  EXPECT_EQ(r.paid[0].currencyCode, "EUR");
  EXPECT_EQ(r.paid[0].precision, AdValue::Precision::Precise);

  // The open time counts from Show, not from the opened event: 1 frame has run, 118 more make 119
  // and the ad is still open, and the next one is frame 120, which is 2 s at 60 frames a second.
  w.Frames(118);  // open for 2 s: 120 frames after the show
  EXPECT_EQ(r.events.size(), 3u);
  w.Frames(1);
  EXPECT_THAT(r.events.back(), "i:closed");
  EXPECT_FALSE(net.ShowingAd());
}

TEST_F(FullScreenAds, OneFullScreenAdAtATime) {
  auto first = LoadNow<InterstitialAd>(w, AdFormat::Interstitial);
  auto second = LoadNow<RewardedAd>(w, AdFormat::Rewarded);
  Recorder r;
  r.Attach(*first, "first");
  r.Attach(*second, "second");
  first->Show();
  // This Show comes in the same frame as the first, before anything has been reported, and is
  // still refused because the screen was taken inside the first call. The refusal arrives as an
  // event after the first ad's three.
  second->Show([](const Reward&) {});
  w.Frames(1);
  EXPECT_THAT(r.events,
              ElementsAre("first:opened", "first:impression", "first:paid", "second:failed"));
  EXPECT_EQ(r.errors.at(0).code, AdError::kAnotherAdShowing);
  // The refused ad is not used up: it shows once the screen is free.
  EXPECT_TRUE(second->CanShowAd());
  // The close gets a frame of its own before the second ad tries again, and first:closed is
  // expected ahead of second:opened.
  net.CloseShowingAd();
  w.Frames(1);
  second->Show([](const Reward&) {});
  w.Frames(1);
  EXPECT_THAT(r.events,
              ElementsAre("first:opened", "first:impression", "first:paid", "second:failed",
                          "first:closed", "second:opened", "second:impression", "second:paid"));
}

TEST_F(FullScreenAds, AnAdShowsOnlyOnce) {
  auto ad = LoadNow<InterstitialAd>(w, AdFormat::Interstitial);
  Recorder r;
  r.Attach(*ad, "i");
  ad->Show();
  // 2.5 s outlasts the 2 s open time, so the screen is free again and the refusal below can only
  // be about the ad having been used.
  w.RunRealtime(2.5);
  ad->Show();
  w.Frames(1);
  EXPECT_EQ(r.events.back(), "i:failed");
  // Being the first entry in the list, this error also proves that the first showing raised none.
  EXPECT_EQ(r.errors.at(0).code, AdError::kAdReused);
}

TEST_F(FullScreenAds, ForcedShowErrorFailsToOpenWithItsText) {
  // Only showing is made to fail. The load still succeeds, which is why an ad is there to call
  // Show on.
  net.settings().interstitial.showError = AdError{7, "Sandbox show failure."};
  auto ad = LoadNow<InterstitialAd>(w, AdFormat::Interstitial);
  Recorder r;
  r.Attach(*ad, "i");
  ad->Show();
  w.Frames(1);
  EXPECT_THAT(r.events, ElementsAre("i:failed"));
  EXPECT_EQ(r.errors.at(0).message, "Sandbox show failure.");
  // The error was built from a code and a message alone; the domain in the JSON text is filled in
  // by the error type.
  EXPECT_EQ(r.errors.at(0).ToString(),
            R"({"code":7,"domain":"engine.ads","message":"Sandbox show failure."})");
  EXPECT_FALSE(net.ShowingAd());
}

// Whether the reward handler runs: only when the setting says the user watches to the end and
// the ad is not closed early.
struct RewardCase {
  // Also becomes the last part of the test's name, so it must be unique among the cases and hold
  // only characters GoogleTest accepts there.
  const char* name;
  // Goes into the network's reward setting: whether watching to the end earns the reward.
  bool earned;
  // Closes the ad 1 s into its 3 s open time.
  bool closeEarly;
  bool expectReward;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// RewardCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RewardCase& c, std::ostream* os) {
  *os << c.name;
}

class RewardHandler : public FullScreenAds, public testing::WithParamInterface<RewardCase> {};

TEST_P(RewardHandler, RunsOnlyWhenEarned) {
  const RewardCase& c = GetParam();
  net.settings().reward = {c.earned, Reward{"gems", 3}};
  auto ad = LoadNow<RewardedAd>(w, AdFormat::Rewarded);
  Recorder r;
  r.Attach(*ad, "r");
  std::vector<Reward> rewards;
  ad->Show([&](const Reward& reward) {
    rewards.push_back(reward);
    // Written into the recorder's list as well, so that the reward has a place among the ad's own
    // events and its order can be checked.
    r.events.push_back("r:reward");
  });
  // The two waits add up to 4 s. An ad left alone closes by itself at 3 s, one closed early ends
  // after 1 s, so in every case the closed event is the last by the time of the checks.
  w.RunRealtime(1);
  if (c.closeEarly) net.CloseShowingAd();
  w.RunRealtime(3);
  EXPECT_EQ(r.events.back(), "r:closed");
  if (c.expectReward) {
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0], (Reward{"gems", 3}));
    EXPECT_EQ(r.events[r.events.size() - 2], "r:reward");  // just before the close
  } else {
    EXPECT_TRUE(rewards.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardHandler,
                         testing::Values(RewardCase{"WatchedToTheEnd", true, false, true},
                                         RewardCase{"NotEarned", false, false, false},
                                         RewardCase{"ClosedEarly", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Showing a destroyed ad stays silent, unlike showing a used one, which reports a failure. The 5 s
// wait is longer than the open time, so a late closed event would be caught too.
TEST_F(FullScreenAds, DestroyStopsEveryLaterEvent) {
  auto ad = LoadNow<InterstitialAd>(w, AdFormat::Interstitial);
  Recorder r;
  r.Attach(*ad, "i");
  ad->Destroy();
  ad->Show();
  w.RunRealtime(5);
  EXPECT_TRUE(r.events.empty());
  EXPECT_FALSE(net.ShowingAd());
  EXPECT_FALSE(ad->CanShowAd());
}

// A showing that ends because its ad is destroyed still ends with one event, so whoever raised
// a cover for it takes it down: failed to open before it opened, closed after.
TEST_F(FullScreenAds, AnAdDestroyedOnScreenEndsItsShowingWithClosedOrFailed) {
  struct Case {
    double destroyAfter;  // real seconds after the show
    std::vector<std::string> events;
  };
  // With a wait of 0 the ad is destroyed before its opened event has gone out, so the showing ends
  // as failed. After 1 s of its 2 s it has opened and been paid, so it ends as closed. Both cases
  // run on the same network, and the second can show only because the first left the screen free.
  for (const Case& c :
       {Case{0, {"i:failed"}}, Case{1, {"i:opened", "i:impression", "i:paid", "i:closed"}}}) {
    auto ad = LoadNow<InterstitialAd>(w, AdFormat::Interstitial);
    Recorder r;
    r.Attach(*ad, "i");
    ad->Show();
    w.RunRealtime(c.destroyAfter);
    ad->Destroy();
    EXPECT_FALSE(net.ShowingAd()) << "a destroyed ad leaves the screen free at once";
    // The final event comes from the frame loop even though the ad is already destroyed. Running
    // on past the open time would also reveal a second one.
    w.RunRealtime(5);
    EXPECT_EQ(r.events, c.events) << "destroyed after " << c.destroyAfter << " s";
  }
}

TEST_F(FullScreenAds, ClosedHandlerMayDestroyAndReplaceItsOwnAd) {
  // What an ad manager does: on close, destroy the used ad and load the next into the slot.
  std::shared_ptr<InterstitialAd> slot = LoadNow<InterstitialAd>(w, AdFormat::Interstitial);
  int closed = 0;
  // The handler works on slot by reference, so it empties the same variable that the later load
  // callback fills. The network has to survive the ad being released while it is still calling
  // that ad's handler.
  slot->OnAdFullScreenContentClosed = [&] {
    ++closed;
    slot->Destroy();
    slot.reset();  // the last reference goes while its own handler runs
    InterstitialAd::Load(TestUnitId(AdFormat::Interstitial), AdRequest{},
                         [&](std::shared_ptr<InterstitialAd> ad, auto) { slot = ad; });
  };
  slot->Show();
  // The ad closes at 2 s and the replacement needs another 0.5 s, so at 2.1 s the slot is still
  // empty; the next wait reaches 2.6 s, past the new load's end at about 2.5 s.
  w.RunRealtime(2.1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(slot);
  w.RunRealtime(0.5);
  ASSERT_TRUE(slot);
  EXPECT_TRUE(slot->CanShowAd());
}

TEST_F(FullScreenAds, ClickOnTheShowingAdIsReportedAndItStaysOpen) {
  auto ad = LoadNow<InterstitialAd>(w, AdFormat::Interstitial);
  Recorder r;
  r.Attach(*ad, "i");
  ad->Show();
  w.Frames(1);
  // A click is reported in the next frame like the other events, and it neither closes the ad nor
  // frees the screen.
  net.ClickShowingAd();
  w.Frames(1);
  EXPECT_EQ(r.events.back(), "i:clicked");
  EXPECT_TRUE(net.ShowingAd());
}

TEST_F(FullScreenAds, AThrowingHandlerIsOneErrorLineAndTheNetworkGoesOn) {
  auto ad = LoadNow<InterstitialAd>(w, AdFormat::Interstitial);
  Recorder r;
  r.Attach(*ad, "i");
  // Replaces the recorder's own opened handler, which is why i:opened is absent from the list
  // below. The impression and paid events of the same frame must still get through, and so must
  // the later close.
  ad->OnAdFullScreenContentOpened = [] { throw std::runtime_error("boom"); };
  ad->Show();
  w.Frames(1);
  EXPECT_EQ(w.log().Count("error: "), 1);
  EXPECT_TRUE(w.log().Contains("boom"));
  EXPECT_THAT(r.events, ElementsAre("i:impression", "i:paid"));
  w.RunRealtime(2.1);
  EXPECT_EQ(r.events.back(), "i:closed");
}

TEST_F(FullScreenAds, EveryFormatLoadsItsOwnTestUnitAndRefusesAnotherFormatsUnit) {
  net.settings().appOpen.loadLatency = 0;
  net.settings().rewardedInterstitial.loadLatency = 0;
  std::optional<AdError> wrong;
  std::shared_ptr<engine::ads::AppOpenAd> appOpen;
  std::shared_ptr<engine::ads::RewardedInterstitialAd> rewardedInterstitial;
  engine::ads::AppOpenAd::Load(TestUnitId(AdFormat::AppOpen), AdRequest{},
                               [&](auto ad, auto) { appOpen = ad; });
  engine::ads::RewardedInterstitialAd::Load(TestUnitId(AdFormat::RewardedInterstitial), AdRequest{},
                                            [&](auto ad, auto) { rewardedInterstitial = ad; });
  // A unit of another format is refused through the callback, with no ad and an error, not by an
  // exception from Load.
  InterstitialAd::Load(TestUnitId(AdFormat::Banner), AdRequest{},
                       [&](auto ad, std::optional<AdError> e) {
                         EXPECT_FALSE(ad);
                         wrong = e;
                       });
  // The interstitial load still has the fixture's 0.5 s latency, so 1 s covers it as well as the
  // two loads without latency.
  w.RunRealtime(1);
  EXPECT_TRUE(appOpen && appOpen->format() == AdFormat::AppOpen);
  EXPECT_TRUE(rewardedInterstitial &&
              rewardedInterstitial->format() == AdFormat::RewardedInterstitial);
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->code, AdError::kFormatMismatch);
}

}  // namespace
