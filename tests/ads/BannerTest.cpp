// Banners by index: the show and hide guards with their diagnostic lines, loading on the first
// show, hiding while loading, stepping aside for full-screen ads, collapsible requests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ads/AdsRig.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/app/SystemInfo.h"

namespace {

using ads_test::AdsRig;
using ads_test::RigOptions;
using ads_test::UnitId;
using engine::ads::AdFormat;
using engine::analytics::AnalyticsService;
using testing::ElementsAreArray;
using testing_support::World;

using Lines = std::vector<std::string>;

// Drives banners by index through the facade and checks the log lines, the number of load requests
// and what is visible. In the table test a row may configure the rig before the start-up and
// arrange a state after it; then the log is cleared and the loads are counted, so that just the
// one show or hide under test is measured, with DebugMode on and off. The later tests follow
// banners through loading, hiding and full-screen ads. ShowRecords counts the analytics events
// named exactly "Ad Action = Show", which tells a view shown again from one that appears by itself
// after loading.
int ShowRecords() {
  int n = 0;
  for (const auto& e : AnalyticsService::Get().events()) n += e.name == "Ad Action = Show";
  return n;
}

// ---------------------------------------------------------------------------------------------
// The guards: one banner operation of the game in a given state, and the exact lines it writes.

void LowMemory(AdsRig& rig) {
  // Both settings are needed: the switch turns the memory rule on, and 512 MB is below the 1024 MB
  // from which the start-up goes ahead.
  rig.manager.StopShowingAdsOnLowEndDevices = true;
  engine::SystemInfo::SetSystemMemorySize(512);
}
// Must run before the start-up, which trims the unit ids into the manager's own list. It has an
// effect with real units only, as test mode uses the published test id whatever is entered here;
// hence kRealUnits in the rows that use it.
void BlankSecondUnit(AdsRig& rig) {
  rig.manager._BannerAdUnit[1].ANDROID = " \t ";
}
// The 1.1 s let the load finish, so the operation under test meets a banner that is on screen and
// not one still loading.
void ShowBanner(AdsRig& rig, int index) {
  rig.ads.ShowBannerAd_Main(index);
  rig.world.RunRealtime(1.1);
}
void ShowOne(AdsRig& rig) {
  ShowBanner(rig, 1);
}
void ShowTwo(AdsRig& rig) {
  ShowBanner(rig, 2);
}
// Returns while the interstitial is still up. Banner 1 is then hidden but remembered in
// _bannerShowingForAllADs, a state that show and hide refuse for different reasons.
void ShowOneThenAnInterstitial(AdsRig& rig) {
  ShowBanner(rig, 1);
  rig.ads.ShowInterstitialAd_Main();
}

// One row of the guard table. The function pointers may be null, which means that the step is
// skipped.
struct GuardCase {
  const char* what;
  RigOptions options;
  // Runs before StartAndLoad because the start-up reads the unit ids and the memory size.
  void (*configure)(AdsRig&);  // before the start-up
  // Loads and log lines caused here don't count towards the expected ones.
  void (*arrange)(AdsRig&);    // once the units have loaded
  bool hide;                   // HideBannerAd_Main, else ShowBannerAd_Main
  int index;
  // The complete output of the one call, in order. With DebugMode off the same call must write
  // nothing.
  Lines lines;  // with DebugMode on
  // New banner requests made within the call, the same with DebugMode on or off.
  int bannerLoads;
};
void PrintTo(const GuardCase& c, std::ostream* os) {
  *os << c.what;
}

const RigOptions kRealUnits{3, 1, 1, 1, false, true};
// The first number is the count of banner units; with 0 of them even index 0 is refused, and the
// line speaks of a null _BannerAdUnit and not of the bounds.
const RigOptions kNoBanners{0, 1, 1, 1, true, true};

// With the default three banners the valid indices are 0 to 2, so 3 and -1 test both sides. A
// refused show ends with "CanShowBanner" and requests nothing; of all the rows, just ShowAllowed
// asks for a load. While a full-screen ad hides banner 1, a show is refused because the banner is
// remembered, but a hide is refused because it does not count as showing.
const GuardCase kGuardCases[] = {
    // Show.
    {"ShowLowRam",
     {},
     LowMemory,
     nullptr,
     false,
     1,
     {"_Banner Show called", "LowRAM", "CanShowBanner"},
     0},
    {"ShowWithoutUnits",
     kNoBanners,
     nullptr,
     nullptr,
     false,
     0,
     {"_Banner Show called", "_BannerAdUnit is Null", "CanShowBanner"},
     0},
    {"ShowPastTheEnd",
     {},
     nullptr,
     nullptr,
     false,
     3,
     {"_Banner Show called", "_bannerViews 3 is Out of bound", "CanShowBanner"},
     0},
    {"ShowNegative",
     {},
     nullptr,
     nullptr,
     false,
     -1,
     {"_Banner Show called", "_bannerViews -1 is Out of bound", "CanShowBanner"},
     0},
    {"ShowBlankUnitId",
     kRealUnits,
     BlankSecondUnit,
     nullptr,
     false,
     1,
     {"_Banner Show called", "_BannerAdId is IsNullOrWhiteSpace", "CanShowBanner"},
     0},
    {"ShowTwice",
     {},
     nullptr,
     ShowTwo,
     false,
     2,
     {"_Banner Show called", "_bannerShowing true _bannerShowing[index] is True", "CanShowBanner"},
     0},
    {"ShowWhileHiddenForAFullScreenAd",
     {},
     nullptr,
     ShowOneThenAnInterstitial,
     false,
     1,
     {"_Banner Show called", "_bannerShowingForAllADs true_bannerShowingForAllADs[index] is True",
      "CanShowBanner"},
     0},
    {"ShowAllowed",
     {},
     nullptr,
     nullptr,
     false,
     1,
     {"_Banner Show called", "_bannerViews 1 CanShowBanner is returned true",
      "_Banner LoadAndShow called "},
     1},
    // Hide: a refusal asks the guard a second time for its line, so the guard's lines repeat.
    {"HideLowRam",
     {},
     LowMemory,
     nullptr,
     true,
     1,
     {"_Banner Hide called", "LowRAM", "LowRAM", "CanHideBanner[1] is False"},
     0},
    {"HideWithoutUnits",
     kNoBanners,
     nullptr,
     nullptr,
     true,
     0,
     {"_Banner Hide called", "_BannerAdUnit is Null", "_BannerAdUnit is Null",
      "CanHideBanner[0] is False"},
     0},
    {"HidePastTheEnd",
     {},
     nullptr,
     nullptr,
     true,
     3,
     {"_Banner Hide called", "_bannerViews 3 is Out of bound", "_bannerViews 3 is Out of bound",
      "CanHideBanner[3] is False"},
     0},
    {"HideBlankUnitId",
     kRealUnits,
     BlankSecondUnit,
     nullptr,
     true,
     1,
     {"_Banner Hide called", "_BannerAdId is IsNullOrWhiteSpace",
      "_BannerAdId is IsNullOrWhiteSpace", "CanHideBanner[1] is False"},
     0},
    {"HideNotShowing",
     {},
     nullptr,
     nullptr,
     true,
     1,
     {"_Banner Hide called", "_bannerShowing false _bannerShowing[index] is False",
      "_bannerShowing false _bannerShowing[index] is False", "CanHideBanner[1] is False"},
     0},
    {"HideWhileHiddenForAFullScreenAd",
     {},
     nullptr,
     ShowOneThenAnInterstitial,
     true,
     1,
     {"_Banner Hide called", "_bannerShowing false _bannerShowing[index] is False",
      "_bannerShowing false _bannerShowing[index] is False", "CanHideBanner[1] is False"},
     0},
    {"HideAllowed",
     {},
     nullptr,
     ShowOne,
     true,
     1,
     {"_Banner Hide called", "_bannerViews 1 CanHideBanner is returned true",
      "_bannerShowing[1] is False"},
     0},
};

class BannerGuards : public testing::TestWithParam<std::tuple<GuardCase, bool>> {};

TEST_P(BannerGuards, WriteTheirLinesInDebugModeOnly) {
  const auto& [c, debug] = GetParam();
  World w;
  AdsRig rig(w, c.options);
  if (c.configure) c.configure(rig);
  rig.StartAndLoad();
  if (c.arrange) c.arrange(rig);
  // Taken after arrange, so ShowTwice, whose first show has already loaded a banner, still expects
  // 0 new loads.
  const int loads = rig.Loads(AdFormat::Banner);
  // Set last, with the log cleared next, so that the lines of the start-up and of arrange cannot
  // mix with those of the call.
  rig.ads.DebugMode = debug;
  w.log().Clear();

  if (c.hide) {
    rig.ads.HideBannerAd_Main(c.index);
  } else {
    rig.ads.ShowBannerAd_Main(c.index);
  }
  EXPECT_THAT(rig.Lines(), ElementsAreArray(debug ? c.lines : Lines{}));
  // No time passes between the call and this check, so an allowed show must send its request at
  // once. The quiet run checks that behaviour does not depend on DebugMode.
  EXPECT_EQ(rig.Loads(AdFormat::Banner), loads + c.bannerLoads);
}

INSTANTIATE_TEST_SUITE_P(Cases, BannerGuards,
                         testing::Combine(testing::ValuesIn(kGuardCases), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<GuardCase, bool>>& i) {
                           // Gives names such as ShowTwice_Debug and ShowTwice_Quiet; the suffix
                           // keeps the two runs of a row apart.
                           return std::string(std::get<0>(i.param).what) +
                                  (std::get<1>(i.param) ? "_Debug" : "_Quiet");
                         });

// ---------------------------------------------------------------------------------------------

TEST(Banner, HiddenWhileLoadingStaysHiddenWhenTheLoadCompletesAndShowsAtOnceLater) {
  World w;
  AdsRig rig(w);
  rig.StartAndLoad();
  rig.ads.ShowBannerAd_Main(1);
  // No time passes after the show, so the hide arrives while the load is still under way.
  rig.ads.HideBannerAd_Main(1);
  w.RunRealtime(1.5);
  // The view exists and has finished loading, so its being hidden comes from the remembered hide
  // and not from a failed load.
  ASSERT_TRUE(rig.manager._bannerViews[1]);
  EXPECT_TRUE(rig.manager._bannerViews[1]->IsLoaded());
  EXPECT_FALSE(rig.BannerVisible(1));
  EXPECT_EQ(ShowRecords(), 0);

  rig.ads.ShowBannerAd_Main(1);
  EXPECT_TRUE(rig.BannerVisible(1)) << "a loaded view shows without a new load";
  EXPECT_EQ(rig.Loads(AdFormat::Banner), 1);
  // Showing a view that is already loaded does send a record, unlike a view that appears when its
  // load completes.
  EXPECT_EQ(ShowRecords(), 1);
}

TEST(Banner, StepsAsideForFullScreenAdsAndComesBackHalfASecondAfterTheLastCloses) {
  World w;
  AdsRig rig(w);
  rig.StartAndLoad();
  rig.ads.ShowBannerAd_Main(1);
  w.RunRealtime(1.1);
  ASSERT_TRUE(rig.BannerVisible(1));
  EXPECT_EQ(ShowRecords(), 0) << "a view that shows by itself after loading sends no record";

  rig.ads.ShowInterstitialAd_Main();
  EXPECT_TRUE(rig.cover.activeSelf());
  EXPECT_FALSE(rig.BannerVisible(1));
  rig.ads.HideAllBanners_Main();  // the game's hide keeps the banner remembered
  EXPECT_TRUE(rig.manager._bannerShowingForAllADs[1]);

  // An ad stays up for about 5 s; the 6 s are the limit for waiting, not a fixed delay.
  w.RunUntil([&] { return !rig.network().ShowingAd(); }, 6);
  // One more frame for the close to reach the manager before the cover is checked.
  w.Frames(1);
  EXPECT_FALSE(rig.cover.activeSelf()) << "the cover goes at once";
  // A rewarded ad that starts within the half second keeps the banner hidden.
  w.RunRealtime(0.2);
  rig.ads.ShowRewardedAd_Main(nullptr);
  // 0.2 + 0.5 = 0.7 s since the interstitial closed, so a return timed from that first close would
  // have shown the banner by now.
  w.RunRealtime(0.5);
  EXPECT_FALSE(rig.BannerVisible(1));

  w.RunUntil([&] { return !rig.network().ShowingAd(); }, 6);
  w.Frames(1);
  // Just short of the half second after the rewarded ad's close; the 0.1 s below bring it to 0.55
  // s, just past.
  w.RunRealtime(0.45);
  EXPECT_FALSE(rig.BannerVisible(1));
  w.RunRealtime(0.1);
  EXPECT_TRUE(rig.BannerVisible(1));
  EXPECT_FALSE(rig.manager._bannerShowingForAllADs[1]);
  // One record for the one return: the first appearance sent none, and the banner did not come
  // back between the two ads.
  EXPECT_EQ(ShowRecords(), 1);
}

TEST(Banner, ACollapsibleUnitIsRequestedWithItsExtrasAndOthersWithout) {
  World w;
  AdsRig rig(w, kRealUnits);
  // The sizes are set before the start-up. Real units matter here, because the extras of a
  // collapsible banner carry its unit id.
  rig.manager._BannerAdUnit[0].adSize = MainAdsManager::BannerAdSize::collapsible;
  rig.manager._BannerAdUnit[1].adSize = MainAdsManager::BannerAdSize::MediumRectangle;
  rig.StartAndLoad();
  rig.ads.ShowBannerAd_Main(0);
  rig.ads.ShowBannerAd_Main(1);

  std::vector<std::map<std::string, std::string>> extras;
  // The request list also holds the full-screen loads of the start-up, so it is filtered; what
  // remains is in the order of the two shows.
  for (const auto& r : rig.network().loadRequests())
    if (r.format == AdFormat::Banner) extras.push_back(r.request.extras);
  using Extras = std::map<std::string, std::string>;
  // The second, empty map shows that the collapsible extras do not leak into the next banner's
  // request.
  EXPECT_THAT(extras, testing::ElementsAre(Extras{{"collapsible", "bottom"},
                                                  {"collapsible_request_id", UnitId("banner", 0)}},
                                           Extras{}));
  const auto banners = rig.network().Banners();
  ASSERT_EQ(banners.size(), 2u);
  // A collapsible banner has the width of a standard one, 320, and a medium rectangle has 300.
  EXPECT_EQ(banners[0].width, 320);
  EXPECT_EQ(banners[1].width, 300);
}

}  // namespace
