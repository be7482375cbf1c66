// The test panel's behaviours: the buttons that forward to the facade (Testingads) and the
// action lists run when a panel shows and hides (AdEventController).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdEventController.h"
#include "ads/AdsRig.h"
#include "ads/Testingads.h"
#include "platform/core/Engine.h"
#include "support/TempContentDir.h"
#include "support/World.h"

namespace {

using ads_test::AdsRig;
using ads_test::RigOptions;
using testing::ElementsAre;
using testing_support::World;

// "REWARDED" is written whatever the facade's debug mode, once the rewarded ad has been watched
// to the end; an ad closed early rewards nothing.
TEST(Testingads, TheRewardedButtonWritesRewardedOnlyForAnAdWatchedToTheEnd) {
  for (const bool debug : {true, false}) {
    SCOPED_TRACE(debug ? "debug mode" : "no debug mode");
    World w;
    RigOptions options;
    options.debug = debug;
    AdsRig rig(w, options);
    rig.StartAndLoad();
    auto& panel = w.Spawn<Testingads>("TestPanel");
    w.Frames(1);

    panel.ShowRewarded();
    ASSERT_TRUE(rig.network().ShowingAd());
    w.RunRealtime(1);
    rig.network().CloseShowingAd();
    w.RunRealtime(1.5);
    EXPECT_EQ(w.log().Count("REWARDED"), 0);

    panel.ShowRewarded();
    ASSERT_TRUE(rig.network().ShowingAd());
    w.RunRealtime(5.5);
    EXPECT_EQ(w.log().Count("REWARDED"), 1);
  }
}

// The panel goes away while its rewarded ad is on the screen: the reward finds no panel and
// writes nothing; nothing breaks.
TEST(Testingads, ARewardAfterThePanelIsGoneWritesNothing) {
  World w;
  AdsRig rig(w);
  rig.StartAndLoad();
  auto& panel = w.Spawn<Testingads>("TestPanel");
  w.Frames(1);
  panel.ShowRewarded();
  ASSERT_TRUE(rig.network().ShowingAd());
  engine::Destroy(panel.gameObject());
  w.RunRealtime(5.5);
  EXPECT_EQ(w.log().Count("REWARDED"), 0);
  EXPECT_EQ(w.log().Count("error: "), 0);
}

// Without the ad set-up (a scene started on its own) every button does nothing.
TEST(Testingads, WithoutTheFacadeEveryButtonDoesNothing) {
  World w;
  auto& panel = w.Spawn<Testingads>("TestPanel");
  w.Frames(1);
  panel.ShowBanner(0);
  panel.HideBanner(0);
  panel.DestroyBanner(0);
  panel.ShowInterStitial();
  panel.ShowRewarded();
  w.Frames(3);
  EXPECT_TRUE(w.log().Lines().empty());
}

// From a scene file: the lists run each time the object shows and hides, by its own flag or a
// parent's, and not while it stays hidden; each operation writes only its name.
TEST(AdEventController, RunsItsListsEachTimeItsObjectShowsAndHides) {
  testing_support::TempContentDir content;
  content.Write("scenes/Panel.json", R"({"scene": "Panel", "objects": [{"name": "Settings",
      "children": [{"name": "AdsRow", "active": false, "components": [{"type": "AdEventController",
      "fields": {
        "onEnable": [{"target": "/Settings/AdsRow:AdEventController", "op": "Show_SimpleBanner_Top"},
                     {"target": "/Settings/AdsRow:AdEventController",
                      "op": "Show_MrectBanner_BottomLeft"}],
        "onDisable": [{"target": "/Settings/AdsRow:AdEventController",
                       "op": "Hide_SimpleBanner_Top"}]}}]}]}]})");
  World w;
  w.UseContent(content.path());
  w.LoadScene("Panel");
  engine::Object& settings = *w.engine().FindPath("/Settings");
  engine::Object& row = *w.engine().FindPath("/Settings/AdsRow");
  w.Frames(1);
  EXPECT_TRUE(w.log().Lines().empty()) << "hidden at load: nothing runs";

  row.SetActive(true);
  EXPECT_THAT(w.log().Lines(), ElementsAre("Show_SimpleBanner_Top", "Show_MrectBanner_BottomLeft"));
  w.log().Clear();
  settings.SetActive(false);
  EXPECT_THAT(w.log().Lines(), ElementsAre("Hide_SimpleBanner_Top"));
  w.log().Clear();
  row.SetActive(false);  // already hidden by its parent
  settings.SetActive(true);
  EXPECT_TRUE(w.log().Lines().empty());
  row.SetActive(true);
  row.SetActive(false);  // shown and hidden in one frame
  EXPECT_THAT(w.log().Lines(), ElementsAre("Show_SimpleBanner_Top", "Show_MrectBanner_BottomLeft",
                                           "Hide_SimpleBanner_Top"));
}

}  // namespace
