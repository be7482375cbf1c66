// The ad test buttons of the menu's settings panel on the real content: shown in debug builds
// only, reached by the keyboard there and skipped in release builds, announcing the rectangle
// banner while they show, and each button doing what it forwards to the advertising facade,
// under a network that works and one that fails.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gameplay/SettingsPanel.h"
#include "platform/adsdk/AdError.h"
#include "platform/adsdk/AdFormat.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "scenarios/AdsMenu.h"

namespace {

using engine::ads::AdFormat;

#ifdef NDEBUG
constexpr bool kDebugTestBuild = false;
#else
constexpr bool kDebugTestBuild = true;
#endif

constexpr const char* kPanel = "/Canvas/settingPanel";
constexpr const char* kRow = "/Canvas/settingPanel/Dialog/DebugAds";
const std::vector<std::string> kRowButtons{"ShowBannerButton", "HideBannerButton",
                                           "InterstitialButton", "RewardedButton"};

// A returning player on the real menu; `debugRow` stands for the build's kind of the settings
// panel (unset: this build's own).
struct Settings : scenarios::AdsMenu {
  explicit Settings(std::optional<bool> debugRow) {
    store().SetString("name", "Pat");
    Open();
    if (debugRow) At(kPanel).RequireComponent<SettingsPanel>().showDebugAds = *debugRow;
    Frames(1);
  }
  // SETTINGS on the main menu, then the opening fade.
  void OpenPanel() {
    Press("/Canvas/mainMenuPanel/SettingsButton");
    RunRealtime(1.2);
  }
  void Press(const std::string& path) {
    At(path).RequireComponent<engine::Button>().Click();
    Frames(1);
  }
  void PressRow(const std::string& button) { Press(std::string(kRow) + "/" + button); }
  void Key(engine::Key key) {
    engine::Input::FeedKey(key, true);
    Frames(1);
    engine::Input::FeedKey(key, false);
    Frames(1);
  }
  std::string Focused() {
    engine::Object* o = engine::EventSystem::current()->currentSelectedGameObject();
    return o ? o->name() : "";
  }
  bool RowShown() { return At(kRow).activeInHierarchy(); }
  bool Banner2Visible() {
    return manager()._bannerViews[2] && manager()._bannerViews[2]->IsVisible();
  }
  int Announced(const char* op) { return log().Count(op); }
};

struct BuildCase {
  const char* name;
  std::optional<bool> debugRow;
  bool shown;
};

void PrintTo(const BuildCase& c, std::ostream* os) {
  *os << c.name;
}

class DebugAdsBuild : public testing::TestWithParam<BuildCase> {};

// Shown or not, as the build decides, each time the panel opens; the keyboard's Tab reaches its
// buttons after BACK and the left arrow reaches them from the first row, or neither does.
TEST_P(DebugAdsBuild, TheRowShowsAndTakesTheFocusOnlyInDebugBuilds) {
  const BuildCase& c = GetParam();
  Settings w(c.debugRow);
  w.OpenPanel();
  ASSERT_TRUE(w.At(kPanel).activeInHierarchy());
  EXPECT_EQ(w.RowShown(), c.shown);
  EXPECT_EQ(w.Announced("Show_MrectBanner_BottomLeft"), c.shown ? 1 : 0);
  ASSERT_EQ(w.Focused(), "SteeringButton");

  w.Key(engine::Key::LeftArrow);
  auto inRow = [&] {
    return w.engine().FindPath(std::string(kRow) + "/" + w.Focused()) != nullptr;
  };
  EXPECT_EQ(inRow(), c.shown) << "left of the first row: " << w.Focused();
  if (c.shown) {
    w.Key(engine::Key::RightArrow);
    EXPECT_FALSE(inRow()) << "and back to the settings on the right";
  }

  std::vector<std::string> order;
  for (int i = 0; i < 40 && (order.empty() || order.back() != w.Focused()); ++i) {
    order.push_back(w.Focused());
    w.Key(engine::Key::Tab);
  }
  std::vector<std::string> tail{"BackButton"};
  if (c.shown) tail.insert(tail.end(), kRowButtons.begin(), kRowButtons.end());
  ASSERT_GE(order.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(order.end() - static_cast<long>(tail.size()), order.end()),
            tail);

  w.Key(engine::Key::Escape);  // BACK
  w.RunRealtime(1.2);
  EXPECT_FALSE(w.At(kPanel).activeInHierarchy());
  EXPECT_EQ(w.Announced("Hide_MrectBanner_BottomLeft"), c.shown ? 1 : 0);
  w.OpenPanel();
  EXPECT_EQ(w.RowShown(), c.shown) << "the same at the next opening";
  EXPECT_EQ(w.Announced("Show_MrectBanner_BottomLeft"), c.shown ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(SettingsPanel, DebugAdsBuild,
                         testing::Values(BuildCase{"ThisBuild", std::nullopt, kDebugTestBuild},
                                         BuildCase{"Debug", true, true},
                                         BuildCase{"Release", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The banner buttons work the panel's own banner: HIDE BANNER takes it away (a double tap
// changes nothing more), BANNER brings it back, and BACK still hides it as it leaves.
TEST(DebugAds, TheBannerButtonsHideAndShowThePanelsBanner) {
  Settings w(true);
  w.OpenPanel();
  ASSERT_TRUE(w.RunUntil([&] { return w.Banner2Visible(); }, 3));
  w.PressRow("HideBannerButton");
  w.PressRow("HideBannerButton");
  w.Frames(2);
  EXPECT_FALSE(w.Banner2Visible());
  w.PressRow("ShowBannerButton");
  w.Frames(2);
  EXPECT_TRUE(w.Banner2Visible());
  w.Press(std::string(kPanel) + "/Dialog/BackButton");
  w.Frames(2);
  EXPECT_FALSE(w.Banner2Visible());
  EXPECT_EQ(w.log().Count("error: "), 0);
}

struct RewardCase {
  const char* name;
  bool failingNetwork;  // every rewarded and rewarded-interstitial load fails
  bool closedEarly;     // the player closes the ad before its end
  int rewarded;         // "REWARDED" lines
};

void PrintTo(const RewardCase& c, std::ostream* os) {
  *os << c.name;
}

class DebugAdsRewarded : public testing::TestWithParam<RewardCase> {};

// REWARDED tapped twice in one frame: one ad, and "REWARDED" once when it was watched to the end;
// none when it was closed early or when the network has no ad, which then asks for one more; the
// panel stays in use throughout.
TEST_P(DebugAdsRewarded, OneTapOneAdAndTheRewardOnlyForAWatchedAd) {
  const RewardCase& c = GetParam();
  Settings w(true);
  if (c.failingNetwork) {
    const engine::ads::AdError noFill{engine::ads::AdError::kNoFill, "No fill."};
    w.network().settings().rewarded.loadError = noFill;
    w.network().settings().rewardedInterstitial.loadError = noFill;
  }
  w.OpenPanel();
  ASSERT_TRUE(
      w.RunUntil([&] { return w.network().LoadCount(AdFormat::RewardedInterstitial) > 0; }, 10));
  w.RunRealtime(1.5);  // its load has ended
  ASSERT_EQ(w.manager()._rewardedAd[0] != nullptr, !c.failingNetwork);
  const int loadsBefore = w.network().LoadCount(AdFormat::RewardedInterstitial);

  engine::Button& rewarded =
      w.At(std::string(kRow) + "/RewardedButton").RequireComponent<engine::Button>();
  rewarded.Click();
  rewarded.Click();
  w.Frames(1);
  EXPECT_EQ(w.network().ShowingAd().has_value(), !c.failingNetwork);
  if (c.closedEarly) {
    w.RunRealtime(1);
    w.network().CloseShowingAd();
  }
  ASSERT_TRUE(w.RunUntil([&] { return !w.network().ShowingAd(); }, 8));
  w.RunRealtime(1);
  EXPECT_EQ(w.log().Count("REWARDED"), c.rewarded);
  if (c.failingNetwork) {
    EXPECT_GT(w.network().LoadCount(AdFormat::RewardedInterstitial), loadsBefore);
  }
  EXPECT_TRUE(w.RowShown());
  EXPECT_TRUE(rewarded.IsInteractable());
  EXPECT_EQ(w.log().Count("error: "), 0);
  w.Key(engine::Key::Escape);
  EXPECT_FALSE(w.At(kPanel).activeInHierarchy()) << "BACK works after it";
}

INSTANTIATE_TEST_SUITE_P(SettingsPanel, DebugAdsRewarded,
                         testing::Values(RewardCase{"Watched", false, false, 1},
                                         RewardCase{"ClosedEarly", false, true, 0},
                                         RewardCase{"NoAd", true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// INTERSTITIAL asks the second network, which this game has not got: no ad, no load, nothing
// that waits, whether the main network works or fails; its diagnostic line shows with the
// facade's debug mode on and the menu goes on.
TEST(DebugAds, TheInterstitialButtonReportsTheMissingSecondNetworkAndShowsNothing) {
  for (const bool failing : {false, true}) {
    for (const bool debugMode : {false, true}) {
      SCOPED_TRACE(std::string(failing ? "failing" : "working") + " network, debug mode " +
                   (debugMode ? "on" : "off"));
      Settings w(true);
      if (failing)
        w.network().settings().interstitial.loadError =
            engine::ads::AdError{engine::ads::AdError::kNetworkError, "Network error."};
      w.OpenPanel();
      w.ads().DebugMode = debugMode;
      w.RunRealtime(3);
      const int loads = w.network().LoadCount(AdFormat::Interstitial);
      w.log().Clear();
      w.PressRow("InterstitialButton");
      w.RunRealtime(6);
      EXPECT_FALSE(w.network().ShowingAd());
      EXPECT_EQ(w.network().LoadCount(AdFormat::Interstitial), loads);
      EXPECT_EQ(w.log().Count("Alt SDK is removed from project, Please Add"), debugMode ? 1 : 0);
      EXPECT_EQ(w.log().Count("error: "), 0);
      w.Key(engine::Key::Escape);
      EXPECT_FALSE(w.At(kPanel).activeInHierarchy());
    }
  }
}

}  // namespace
