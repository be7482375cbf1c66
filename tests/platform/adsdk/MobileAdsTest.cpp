/*
 * Checks SDK initialization, the global ad settings and the app state notifier. Initialization and
 * state changes are only requested by a call; their callbacks run in the frame loop, so the tests
 * collect results and step the world before checking them. The settings, in contrast, can be read
 * back at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/adsdk/AdNetwork.h"
#include "platform/adsdk/AppStateEventNotifier.h"
#include "platform/adsdk/MobileAds.h"
#include "support/World.h"

namespace {

using engine::ads::AdapterStatus;
using engine::ads::AdNetwork;
using engine::ads::AppState;
using engine::ads::AppStateEventNotifier;
using engine::ads::InitializationStatus;
using engine::ads::MobileAds;
using engine::ads::RequestConfiguration;
using engine::ads::TagForChildDirectedTreatment;
using engine::ads::TagForUnderAgeOfConsent;
using testing::ElementsAre;
using testing_support::World;

TEST(MobileAdsInit, CompletesWithTheAdapterStatusesAfterItsLatency) {
  World w;
  AdNetwork::Get().settings().initialization.latency = 0.5;
  // One adapter that is not ready does not make initialization fail; it is only reported as such
  // in the status map, which is keyed by adapter name.
  AdNetwork::Get().settings().initialization.adapters = {{"alpha", true, "Ready", 0.1},
                                                         {"beta", false, "Timed out", 2}};
  std::vector<std::optional<InitializationStatus>> results;
  MobileAds::Initialize([&](auto status) { results.push_back(status); });
  // A call made while initialization is running joins it: both callbacks are answered in frame 30,
  // not one latency after the other.
  MobileAds::Initialize([&](auto status) { results.push_back(status); });  // while it runs
  w.Frames(29);                                                            // 0.5 s is 30 frames
  EXPECT_TRUE(results.empty());
  EXPECT_FALSE(MobileAds::IsInitialized());
  w.Frames(1);
  ASSERT_EQ(results.size(), 2u);
  ASSERT_TRUE(results[0]);
  EXPECT_EQ(results[0]->adapters.at("beta").state, AdapterStatus::State::NotReady);
  EXPECT_EQ(results[0]->adapters.at("alpha").description, "Ready");
  EXPECT_TRUE(MobileAds::IsInitialized());
  // Once initialized, a further call does not wait out the latency again. It completes in the next
  // frame, still through the callback.
  MobileAds::Initialize([&](auto status) { results.push_back(status); });  // after success
  w.Frames(1);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[2]);
}

TEST(MobileAdsInit, FailureCompletesWithNothingAndMayBeTriedAgain) {
  World w;
  // Failure is reported as an empty status. It is not remembered, so the second call, made with
  // the setting cleared, starts afresh and succeeds.
  AdNetwork::Get().settings().initialization.fails = true;
  std::vector<bool> results;
  MobileAds::Initialize([&](auto status) { results.push_back(status.has_value()); });
  w.RunRealtime(1);
  AdNetwork::Get().settings().initialization.fails = false;
  MobileAds::Initialize([&](auto status) { results.push_back(status.has_value()); });
  w.RunRealtime(1);
  EXPECT_THAT(results, ElementsAre(false, true));
}

TEST(MobileAdsInit, KeepsTheSettingsTheGameMakes) {
  World w;
  RequestConfiguration c;
  c.tagForChildDirectedTreatment = TagForChildDirectedTreatment::False;
  c.tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::False;
  c.testDeviceIds = {"device-1"};
  MobileAds::SetRequestConfiguration(c);
  MobileAds::SetAppPauseOnBackground(true);
  MobileAds::SetRaiseAdEventsOnMainThread(true);
  // No frame has run since the setters, so the values must be stored within the calls themselves.
  EXPECT_EQ(MobileAds::GetRequestConfiguration(), c);
  EXPECT_TRUE(MobileAds::GetAppPauseOnBackground());
  EXPECT_TRUE(MobileAds::GetRaiseAdEventsOnMainThread());
}

TEST(AppStateNotifier, SubscribersHearRaisedStatesInTheFrameLoop) {
  World w;
  std::vector<std::string> heard;
  const int a = AppStateEventNotifier::Subscribe(
      [&](AppState s) { heard.push_back(std::string("a:") + engine::ads::ToString(s)); });
  AppStateEventNotifier::Subscribe(
      [&](AppState s) { heard.push_back(std::string("b:") + engine::ads::ToString(s)); });
  // Raise only queues the state. Subscribers hear it in the next frame, in the order in which they
  // subscribed.
  AppStateEventNotifier::Raise(AppState::Background);
  EXPECT_TRUE(heard.empty());
  w.Frames(1);
  // The frame above has already delivered Background to both. Only the subscription with this
  // token ends, so Foreground reaches b alone.
  AppStateEventNotifier::Unsubscribe(a);
  AppStateEventNotifier::Raise(AppState::Foreground);
  w.Frames(1);
  EXPECT_THAT(heard, ElementsAre("a:Background", "b:Background", "b:Foreground"));
}

}  // namespace
