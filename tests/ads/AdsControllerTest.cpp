// The advertising facade as the game sees it without an advertising manager: the loading
// countdown in real seconds with game time stopped, the "AdsRemoved" switch, the single
// persistent instance and the diagnostic switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdsController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFactory.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "support/Fixtures.h"
#include "support/World.h"

namespace {

using engine::Time;
using testing_support::World;

// References into objects that the World owns, so a Facade must not be used after its World is
// gone.
struct Facade {
  AdsController& ads;
  engine::Object& panel;
  engine::Object& background;
  engine::Text& display;
};

// A facade object with its loading panel, backdrop and countdown text, as a scene holds it.
Facade MakeFacade(World& w, const std::string& name = "Ads") {
  // The backdrop and the countdown text are children of the panel, so hiding the panel hides both.
  // The backdrop starts switched off, so a test that finds it on knows that the countdown did it.
  auto& root = w.Create(name);
  auto& panel = w.Create("TimerPanel", &root);
  auto& background = w.Create("Background", &panel);
  background.SetActive(false);
  auto& display = w.Add<engine::Text>(w.Create("Countdown", &panel));
  auto& ads = w.Add<AdsController>(root);
  ads._LoadingAdStuff._Timer_Panel = &panel;
  ads._LoadingAdStuff._BackGround = &background;
  ads._LoadingAdStuff._CountdownDisplay = &display;
  return {ads, panel, background, display};
}

// Runs frames until the countdown panel hides, noting each new text with the real time since
// the start and the time scale seen then.
struct Shown {
  // One text as first seen: the real seconds since the countdown began and the time scale read in
  // the same check.
  std::string text;
  double at;
  float timeScale;
  bool operator==(const Shown&) const = default;
};
// The list opens with the text already on display, entered at time 0, so call this straight after
// starting the countdown. A text that stays the same adds no entry. The run is given maxSeconds as
// its limit, so the caller still has to check that the panel is hidden.
std::vector<Shown> RunCountdown(World& w, Facade& f, double start, double maxSeconds = 10) {
  std::vector<Shown> seen{{f.display.text, 0, Time::timeScale}};
  w.RunUntil(
      [&] {
        // The text is compared before the panel is checked, so a "0" written in the same frame
        // that hides the panel is still recorded.
        if (f.display.text != seen.back().text)
          seen.push_back({f.display.text, Time::realtimeSinceStartup - start, Time::timeScale});
        return !f.panel.activeSelf();
      },
      maxSeconds);
  return seen;
}

// Allows 0.02 s on either side, because a change is noticed at a frame and not at the exact
// second: "4" expected at 1.0 matches from just above 0.98 to just below 1.02.
MATCHER_P2(ShownAbout, text, at, "") {
  return arg.text == text && arg.at > at - 0.02 && arg.at < at + 0.02;
}

TEST(LoadingCountdown, CountsFiveToOneInRealSecondsWithGameTimeStoppedThenRestoresScaleOne) {
  World w;
  Facade f = MakeFacade(w);
  // The facade's start-up runs in this frame and hides the panel, which was created active.
  w.Frames(1);
  EXPECT_FALSE(f.panel.activeSelf()) << "the panel is hidden when the facade starts";

  // Both clocks are read before the call, since the countdown begins inside it.
  const double start = Time::realtimeSinceStartup;
  const double gameStart = Time::time;
  f.ads.ShowInterstitialAd_Loading_Main();
  EXPECT_TRUE(f.panel.activeSelf());
  EXPECT_TRUE(f.background.activeSelf());
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_EQ(f.display.text, "5");

  auto seen = RunCountdown(w, f, start);
  EXPECT_THAT(
      seen, testing::ElementsAre(ShownAbout("5", 0.0), ShownAbout("4", 1.0), ShownAbout("3", 2.0),
                                 ShownAbout("2", 3.0), ShownAbout("1", 4.0), ShownAbout("0", 5.0)));
  // Stops one short of the end: the last entry is "0", by which time the scale may already be back
  // at 1.
  for (std::size_t k = 0; k + 1 < seen.size(); ++k) EXPECT_EQ(seen[k].timeScale, 0.0f) << k;
  EXPECT_NEAR(Time::time, gameStart, 1e-9) << "no game time passes during the countdown";
  EXPECT_FALSE(f.panel.activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);
}

// One row of the settings table: the two switches, the scale set just before the call and the
// scale expected right after it. The scale at the end needs no column, as it is 1 in each case.
struct SettingsCase {
  const char* what;
  bool showBackground;
  bool pauseTimeScale;
  float scaleBefore;
  float scaleDuring;
};
void PrintTo(const SettingsCase& c, std::ostream* os) {
  *os << c.what;
}

class LoadingCountdownSettings : public testing::TestWithParam<SettingsCase> {};

TEST_P(LoadingCountdownSettings, BackdropAndTimeScaleFollowTheSettingsAndEndAtScaleOne) {
  const SettingsCase& c = GetParam();
  World w;
  Facade f = MakeFacade(w);
  f.ads._LoadingAdStuff.ShowBackground = c.showBackground;
  f.ads._LoadingAdStuff.PauseTimeScale = c.pauseTimeScale;
  w.Frames(1);
  // Set after the start-up frame, so the countdown is the first to meet this scale.
  Time::timeScale = c.scaleBefore;
  f.ads.ShowInterstitialAd_Loading_Main();
  EXPECT_EQ(f.background.activeSelf(), c.showBackground);
  EXPECT_EQ(Time::timeScale, c.scaleDuring);
  // Five steps of one second, with 0.1 s to spare for the last frame.
  w.RunRealtime(5.1);
  EXPECT_FALSE(f.panel.activeSelf());
  EXPECT_EQ(f.display.text, "0");
  EXPECT_EQ(Time::timeScale, 1.0f);
}

// The last row shows that switching the pause off does not mean leaving the scale alone: a
// countdown started at 0 puts it to 1 at once. The row before it shows that the scale found at the
// start is not restored, since 0 also ends as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingCountdownSettings,
    testing::Values(SettingsCase{"Defaults", true, true, 1.0f, 0.0f},
                    SettingsCase{"NoBackdrop", false, true, 1.0f, 0.0f},
                    SettingsCase{"TimeLeftRunning", true, false, 1.0f, 1.0f},
                    SettingsCase{"StartedWhilePausedAtScaleZero", true, true, 0.0f, 0.0f},
                    SettingsCase{"StartedAtZeroWithoutPausing", true, false, 0.0f, 1.0f}),
    [](const testing::TestParamInfo<SettingsCase>& i) { return std::string(i.param.what); });

// No frame runs between the call and the checks, so the whole countdown must finish inside the
// call. A time of -3 shows "0" as well, not the negative number.
TEST(LoadingCountdown, ANonPositiveTimeEndsWithinTheCall) {
  for (int seconds : {0, -3}) {
    World w;
    Facade f = MakeFacade(w);
    f.ads._LoadingAdStuff._CountdownTime = seconds;
    w.Frames(1);
    f.ads.ShowInterstitialAd_Loading_Main();
    EXPECT_EQ(f.display.text, "0") << seconds;
    EXPECT_FALSE(f.panel.activeSelf()) << seconds;
    EXPECT_EQ(Time::timeScale, 1.0f) << seconds;
  }
}

// One row of the switch table: what the store holds, what the field holds beforehand, and whether
// a countdown may then run.
struct SwitchCase {
  const char* what;
  const char* stored;  // value of "AdsRemoved", or nullptr for absent
  bool preset;         // _adsRemoved before the facade is created
  bool countdownRuns;
};
void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << c.what;
}

class AdsRemovedSwitch : public testing::TestWithParam<SwitchCase> {};

// The store must be filled and the field preset before the object is activated, because activation
// is when the key is read. An existing key replaces the preset; without one the preset stands.
TEST_P(AdsRemovedSwitch, IsReadOnceAtCreationOnlyWhenTheKeyExists) {
  const SwitchCase& c = GetParam();
  World w;
  if (c.stored) w.store().SetInt("AdsRemoved", std::stoi(c.stored));
  auto& root = w.Create("Ads");
  root.SetActive(false);  // creation (and the read) happens at activation
  auto& panel = w.Create("TimerPanel", &root);
  auto& ads = w.Add<AdsController>(root);
  ads._adsRemoved = c.preset;
  ads._LoadingAdStuff._Timer_Panel = &panel;
  ads._LoadingAdStuff._BackGround = &w.Create("Background", &panel);
  ads._LoadingAdStuff._CountdownDisplay = &w.Add<engine::Text>(w.Create("Countdown", &panel));
  root.SetActive(true);
  w.Frames(1);

  // No advertising manager is connected here, so the two banner calls also show that the facade
  // copes without one.
  ads.HideAllBanners_Main();
  ads.ShowBannerAd_Main(1);
  ads.ShowInterstitialAd_Loading_Main();
  EXPECT_EQ(panel.activeSelf(), c.countdownRuns);
  EXPECT_EQ(Time::timeScale, c.countdownRuns ? 0.0f : 1.0f);
  // Once read, the store no longer matters.
  w.store().SetInt("AdsRemoved", c.countdownRuns ? 1 : 0);
  // Six seconds let a running five-second countdown finish and hide its panel, so the second call
  // is judged afresh. The store now says the opposite of the first result; reading it again would
  // turn the outcome round.
  w.RunRealtime(6);
  ads.ShowInterstitialAd_Loading_Main();
  EXPECT_EQ(panel.activeSelf(), c.countdownRuns);
}

// "Zero" starts from a preset of true and still runs the countdown, so a stored 0 overrides the
// field. "Two" shows that 1 is the value that removes ads, not just anything other than zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsRemovedSwitch,
    testing::Values(SwitchCase{"Absent", nullptr, false, true},
                    SwitchCase{"AbsentKeepsTheSceneValue", nullptr, true, false},
                    SwitchCase{"One", "1", false, false}, SwitchCase{"Zero", "0", true, true},
                    SwitchCase{"Two", "2", false, true}),
    [](const testing::TestParamInfo<SwitchCase>& i) { return std::string(i.param.what); });

// Two scenes that each hold nothing; the facade is made by the test in the first.
class EmptyScenes : public engine::SceneFactory {
 public:
  // The parsed scene carries nothing but its name, which is what the test later compares with the
  // active scene.
  std::shared_ptr<const engine::ParsedScene> Parse(const std::string& name) override {
    auto p = std::make_shared<engine::ParsedScene>();
    p->name = name;
    return p;
  }
  // Adds no objects, so whatever is found after a load has survived from the scene before.
  void Build(const engine::ParsedScene&, engine::Engine&) override {}
  std::vector<std::string> BuildOrder() override { return {"Menu_Manager", "Bus_GameScene"}; }
};

TEST(FacadeInstance, TheFirstSurvivesSceneLoadsWithItsCountdownAndLaterCopiesDestroyThemselves) {
  World w;
  w.engine().SetSceneFactory(std::make_unique<EmptyScenes>());
  w.engine().LoadSceneNow("Menu_Manager");
  Facade first = MakeFacade(w, "Ads");
  MakeFacade(w, "AdsCopy");
  // Checked before any frame has run: the instance is claimed at creation, and creating the copy
  // has not replaced it.
  EXPECT_EQ(AdsController::Instance.get(), &first.ads);
  w.Frames(1);
  EXPECT_EQ(w.engine().FindPath("/AdsCopy"), nullptr);
  ASSERT_EQ(AdsController::Instance.get(), &first.ads);

  first.ads.ShowInterstitialAd_Loading_Main();
  w.RunRealtime(2);
  engine::SceneManager::LoadScene("Bus_GameScene");
  // The load is asked for in the line above and carried out by the time this frame ends.
  w.Frames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Bus_GameScene");
  ASSERT_EQ(AdsController::Instance.get(), &first.ads);
  EXPECT_TRUE(first.panel.activeSelf()) << "the countdown goes on in the next scene";
  // Together with the 2 s before the load this makes 5.1 s, just past the five-second countdown,
  // so a countdown restarted by the new scene would still be showing.
  w.RunRealtime(3.1);
  EXPECT_FALSE(first.panel.activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);
}

// The second argument is chosen against the expected result each time: true is passed for the line
// that stays out of the log and false for the one that reaches it, so DebugMode alone decides.
TEST(FacadeDiagnostics, LinesReachTheLogOnlyInDebugMode) {
  World w;
  Facade f = MakeFacade(w);
  f.ads.PrintStatus("quiet line", true);
  f.ads.DebugMode = true;
  f.ads.PrintStatus("loud line", false);
  EXPECT_FALSE(w.log().Contains("quiet line"));
  EXPECT_EQ(w.log().Count("loud line"), 1);
}

// The loading panel's settings are a record of the facade: a scene file names them
// "_LoadingAdStuff.<field>".
TEST(FacadeSceneData, TheLoadingSettingsComeFromTheSceneFile) {
  World w;
  testing_support::LoadSceneText(w, R"({"scene": "T", "objects": [
    {"name": "Ads", "components": [{"type": "AdsController", "fields": {
       "_LoadingAdStuff._Timer_Panel": "/Ads/Panel",
       "_LoadingAdStuff._BackGround": "/Ads/Panel/Back",
       "_LoadingAdStuff._CountdownDisplay": "/Ads/Panel/Text:Text",
       "_LoadingAdStuff._CountdownTime": 2, "_LoadingAdStuff.PauseTimeScale": false}}],
     "children": [{"name": "Panel", "children": [
       {"name": "Back"}, {"name": "Text", "components": [{"type": "Text"}]}]}]}]})");
  // The components are created and started by now, so Instance can be used below.
  w.Frames(1);
  AdsController& ads = *AdsController::Instance;
  ads.ShowInterstitialAd_Loading_Main();
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(ads._LoadingAdStuff._CountdownDisplay->text, "2");
  // The file asks for 2 seconds, so 2.05 is enough; with the default of five the text would not
  // yet be "0".
  w.RunRealtime(2.05);
  EXPECT_EQ(ads._LoadingAdStuff._CountdownDisplay->text, "0");
  EXPECT_FALSE(ads._LoadingAdStuff._Timer_Panel->activeSelf());
}

}  // namespace
