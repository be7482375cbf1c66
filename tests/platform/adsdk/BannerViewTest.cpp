/*
 * Runs banner views against the sandbox ad network and checks what they report and what the
 * network lists for drawing. A view goes from creation through LoadAd to a delayed completion,
 * after which it shows itself unless it was hidden, and its impression and payment follow in later
 * frames. The handlers of the views append to one shared event list, so the tests compare order as
 * well as content. Time moves only when a test advances the World, which makes it possible to look
 * just before and just after a completion.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/AdNetwork.h"
#include "platform/adsdk/BannerView.h"
#include "support/World.h"

namespace {

using engine::ads::AdError;
using engine::ads::AdFormat;
using engine::ads::AdNetwork;
using engine::ads::AdPosition;
using engine::ads::AdRequest;
using engine::ads::AdSize;
using engine::ads::AdValue;
using engine::ads::BannerView;
using engine::ads::TestUnitId;
using testing::ElementsAre;
using testing_support::World;

class Banners : public testing::Test {
 protected:
  Banners() {
    // Half a second leaves room to hide, destroy or reload a view while its load is still running.
    net.settings().banner.loadLatency = 0.5;
    net.settings().banner.revenue = {AdValue::Precision::Estimated, "USD", 300};
  }

  // The caller owns the view, and its handlers write into the fixture's list. Several views share
  // that list, so an event does not tell which view sent it. Tests that need other behaviour
  // replace a handler, and then lose its entry unless they add it themselves.
  std::unique_ptr<BannerView> Make(AdPosition position = AdPosition::Bottom,
                                   AdSize size = AdSize::Banner) {
    auto v = std::make_unique<BannerView>(TestUnitId(AdFormat::Banner), size, position);
    v->OnBannerAdLoaded = [this] { events.push_back("loaded"); };
    v->OnBannerAdLoadFailed = [this](const AdError& e) {
      events.push_back("failed: " + e.message);
    };
    v->OnAdImpressionRecorded = [this] { events.push_back("impression"); };
    v->OnAdPaid = [this](const AdValue& value) {
      events.push_back("paid " + std::to_string(value.valueMicros));
    };
    v->OnAdClicked = [this] { events.push_back("clicked"); };
    v->OnAdFullScreenContentOpened = [this] { events.push_back("opened"); };
    v->OnAdFullScreenContentClosed = [this] { events.push_back("closed"); };
    return v;
  }

  World w;
  // Declared after the World, so the network is fetched only once the World exists.
  AdNetwork& net = AdNetwork::Get();
  std::vector<std::string> events;
};

TEST_F(Banners, BecomesVisibleByItselfWhenItsLoadSucceeds) {
  auto v = Make();
  v->LoadAd(AdRequest{});
  // Stops one frame short of the completion, so the next single frame shows that the banner
  // appears on time and not merely at some point.
  w.Frames(29);  // 0.5 s is 30 frames
  EXPECT_FALSE(v->IsVisible());
  EXPECT_TRUE(events.empty());
  w.Frames(1);
  EXPECT_TRUE(v->IsVisible());
  w.Frames(2);
  EXPECT_THAT(events, ElementsAre("loaded", "impression", "paid 300"));
  // Hiding and showing the same loaded ad must not count as a second impression or payment, so the
  // list stays at three entries.
  v->Hide();
  v->Show();
  w.Frames(2);
  EXPECT_EQ(events.size(), 3u);  // one impression per loaded ad
}

TEST_F(Banners, HiddenWhileLoadingStaysHiddenAndRecordsNothingUntilShown) {
  auto v = Make();
  v->LoadAd(AdRequest{});
  // Hiding before the completion has to be remembered: the ad still loads, but finishing the load
  // must not bring the view up.
  v->Hide();
  w.RunRealtime(1);
  EXPECT_TRUE(v->IsLoaded());
  EXPECT_FALSE(v->IsVisible());
  EXPECT_THAT(events, ElementsAre("loaded"));
  v->Show();
  EXPECT_TRUE(v->IsVisible());
  // Show makes the view visible at once, while the impression and payment are checked only after a
  // further frame.
  w.Frames(1);
  EXPECT_THAT(events, ElementsAre("loaded", "impression", "paid 300"));
}

TEST_F(Banners, HidingInTheLoadedHandlerKeepsTheImpressionBack) {
  auto v = Make();
  BannerView* raw = v.get();
  // Replaces the handler from Make, so it records the event itself. It runs before the impression
  // is recorded, which is why hiding here can still hold the impression back.
  v->OnBannerAdLoaded = [&] {
    events.push_back("loaded");
    raw->Hide();
  };
  v->LoadAd(AdRequest{});
  w.RunRealtime(1);
  EXPECT_FALSE(v->IsVisible());
  EXPECT_THAT(events, ElementsAre("loaded"));
}

TEST_F(Banners, FailedLoadReportsTheErrorAndShowsNothing) {
  net.settings().banner.loadError = AdError{2, "Network error."};
  auto v = Make();
  v->LoadAd(AdRequest{});
  w.RunRealtime(1);
  EXPECT_THAT(events, ElementsAre("failed: Network error."));
  EXPECT_FALSE(v->IsVisible());
  // The view stays in the network's list after a failed load; it is only marked as not visible.
  EXPECT_FALSE(net.Banners().at(0).visible);
}

TEST_F(Banners, DestroyStopsEventsAndTakesTheViewOffTheScreen) {
  auto kept = Make(AdPosition::Top);
  auto gone = Make(AdPosition::Bottom);
  kept->LoadAd(AdRequest{});
  gone->LoadAd(AdRequest{});
  // Destroyed while its load is in flight, so that completion must be dropped. The single set of
  // events seen later therefore comes from the other view.
  gone->Destroy();
  w.RunRealtime(1);
  EXPECT_THAT(events, ElementsAre("loaded", "impression", "paid 300"));
  ASSERT_EQ(net.Banners().size(), 1u);
  EXPECT_EQ(net.Banners()[0].id, kept->id());
  kept.reset();  // the owner dropping the view destroys it too
  EXPECT_TRUE(net.Banners().empty());
}

TEST_F(Banners, AHandlerMayDeleteItsOwnView) {
  auto v = Make();
  // Resetting the pointer destroys the view, and with it the handler that is running, in the
  // middle of the completion. Code that calls the handler must not touch the view afterwards.
  v->OnBannerAdLoaded = [&] { v.reset(); };
  v->LoadAd(AdRequest{});
  w.RunRealtime(1);
  EXPECT_FALSE(v);
  EXPECT_TRUE(net.Banners().empty());
}

TEST_F(Banners, ANewLoadReplacesTheOneInFlight) {
  auto v = Make();
  v->LoadAd(AdRequest{});
  // The first load would end at 0.5 s and the second, started at 0.25 s, ends at 0.75 s. The
  // checks at about 0.55 s and 0.85 s fall on either side of the second completion, so a stale
  // first one would show up as an early or a double event.
  w.RunRealtime(0.25);
  v->LoadAd(AdRequest{});
  w.RunRealtime(0.3);
  EXPECT_TRUE(events.empty());  // the first completion is stale
  w.RunRealtime(0.3);
  EXPECT_EQ(events.at(0), "loaded");
  EXPECT_EQ(std::count(events.begin(), events.end(), "loaded"), 1);
}

// Where each anchor puts a 320 x 50 banner on a 1280 x 720 screen.
struct Placement {
  AdPosition position;
  int x, y;
};

// Centring gives x = (1280 - 320) / 2 = 480 and y = (720 - 50) / 2 = 335; the right edge gives
// 1280 - 320 = 960 and the bottom edge 720 - 50 = 670.
TEST_F(Banners, PlacedAtTheirAnchorsForDrawing) {
  const Placement cases[] = {
      {AdPosition::Top, 480, 0},        {AdPosition::Bottom, 480, 670},
      {AdPosition::TopLeft, 0, 0},      {AdPosition::TopRight, 960, 0},
      {AdPosition::BottomLeft, 0, 670}, {AdPosition::BottomRight, 960, 670},
      {AdPosition::Center, 480, 335},
  };
  // Holds all views until the end, because a destroyed view leaves the network's list. The loop
  // below also relies on that list being in order of creation.
  std::vector<std::unique_ptr<BannerView>> views;
  for (const auto& c : cases) views.push_back(Make(c.position));
  const auto infos = net.Banners();
  // Must stop the test on a mismatch, since the loop indexes both lists with the same counter.
  ASSERT_EQ(infos.size(), std::size(cases));
  for (std::size_t i = 0; i < infos.size(); ++i) {
    SCOPED_TRACE(engine::ads::ToString(cases[i].position));
    EXPECT_EQ(infos[i].x, cases[i].x);
    EXPECT_EQ(infos[i].y, cases[i].y);
    EXPECT_EQ(infos[i].width, 320);
    EXPECT_EQ(infos[i].height, 50);
    EXPECT_EQ(infos[i].label, "Test Ad");
    EXPECT_FALSE(infos[i].visible);  // nothing loaded yet
  }
}

TEST_F(Banners, AdaptiveSizesFollowTheScreen) {
  net.SetScreenSize(1280, 720);
  EXPECT_EQ(Make(AdPosition::Bottom, AdSize::AnchoredAdaptive(AdSize::FullWidth))->GetAdSize(),
            AdSize(1280, 90, AdSize::Type::AnchoredAdaptive));
  EXPECT_EQ(Make(AdPosition::Bottom, AdSize::AnchoredAdaptive(500))->GetAdSize(),
            AdSize(500, 78, AdSize::Type::AnchoredAdaptive));
  // The requested width of 500 is cut to the screen's 400. For the height, 15% of 300 is 45, which
  // the lower limit raises to 50.
  net.SetScreenSize(400, 300);  // short screen: at most 15% of its height, never below 50
  EXPECT_EQ(Make(AdPosition::Bottom, AdSize::AnchoredAdaptive(500))->GetAdSize(),
            AdSize(400, 50, AdSize::Type::AnchoredAdaptive));
  // A fixed size ignores the screen: 250 stays 250 even though the screen is only 300 high.
  EXPECT_EQ(Make(AdPosition::Bottom, AdSize::MediumRectangle)->GetAdSize(), AdSize(300, 250));
}

TEST_F(Banners, CollapsibleRequestIsRecordedAndShownToTheBackend) {
  auto v = Make();
  v->LoadAd(AdRequest{}.AddExtra("collapsible", "bottom").AddExtra("collapsible_request_id", "x"));
  // No frame has run yet, so the request is recorded when LoadAd is called and not when the load
  // completes.
  EXPECT_EQ(net.Banners().at(0).collapsible, "bottom");
  EXPECT_EQ(net.loadRequests().at(0).request.extras.at("collapsible_request_id"), "x");
}

TEST_F(Banners, ClickOnAVisibleBannerOpensAndClosesItsContent) {
  auto v = Make();
  net.ClickBanner(v->id());  // not loaded: nothing to click
  v->LoadAd(AdRequest{});
  w.RunRealtime(1);
  // Drops the load, impression and payment events so that only those of the click are compared.
  events.clear();
  net.ClickBanner(v->id());
  w.Frames(1);
  EXPECT_THAT(events, ElementsAre("clicked", "opened", "closed"));
}

}  // namespace
