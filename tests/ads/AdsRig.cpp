/*
 * Builds the advertising objects in code and steps them to the state a test needs. The constructor
 * wires the components and fills the unit lists while the root is inactive; Wake activates it,
 * Start adds a frame, and StartAndLoad adds the time for consent, initialisation and loading.
 * Changes to fields or sandbox settings belong between construction and Wake.
 */
#include "ads/AdsRig.h"

namespace ads_test {

std::string UnitId(const char* format, int i) {
  return std::string(format) + "-unit-" + std::to_string(i);
}

namespace {

// Switched off before any component is added, so that adding one does not wake it with its fields
// still unset.
engine::Object& Inactive(testing_support::World& w, const std::string& name) {
  engine::Object& o = w.Create(name);
  o.SetActive(false);
  return o;
}

}  // namespace

// Members are initialised in the order the class declares them, so root must stay declared ahead
// of the members that are built on it.
AdsRig::AdsRig(testing_support::World& w, RigOptions o)
    : world(w),
      root(Inactive(w, "Ads")),
      panel(w.Create("TimerPanel", &root)),
      background(w.Create("Background", &panel)),
      cover(w.Create("Cover", &root)),
      display(w.Add<engine::Text>(w.Create("Countdown", &panel))),
      ads(w.Add<AdsController>(root)),
      manager(w.Add<MainAdsManager>(root)),
      consent(w.Add<MobileAdsConsentController>(root)),
      analyticsInitializer(w.Add<AnalyticsInitializer>(root)),
      analytics(w.Add<AnalyticsHandler>(root)) {
  // Process-wide state of an earlier test in this process.
  MainAdsManager::_isInitialized.reset();
  MobileAdsConsentController::Showform = nullptr;

  // Switched off on its own account, so that waking the root does not bring the cover up.
  cover.SetActive(false);
  ads.TestMode = o.testMode;
  ads.DebugMode = o.debug;
  ads._mainAdsManager = &manager;
  ads._LoadingAdStuff._Timer_Panel = &panel;
  ads._LoadingAdStuff._BackGround = &background;
  ads._LoadingAdStuff._CountdownDisplay = &display;
  ads.BlackBackgroundImage = &cover;
  manager._consentController = &consent;
  for (int i = 0; i < o.banners; ++i) {
    MainAdsManager::_bannerAd unit;
    unit.ANDROID = UnitId("banner", i);
    manager._BannerAdUnit.push_back(unit);
  }
  for (int i = 0; i < o.interstitials; ++i)
    manager._InterstitialAdUnit.push_back({UnitId("interstitial", i), ""});
  for (int i = 0; i < o.rewarded; ++i)
    manager._RewardedAdUnit.push_back({UnitId("rewarded", i), ""});
  for (int i = 0; i < o.rewardedInterstitials; ++i)
    manager._RewardedInterstitalAdUnit.push_back({UnitId("rewardedInterstitial", i), ""});
  manager._AppOpenAdUnit.ANDROID = UnitId("appOpen", 0);
}

void AdsRig::Wake() {
  root.SetActive(true);
}

void AdsRig::Start() {
  Wake();
  world.Frames(1);
}

// The run has a fixed length, so a rig with more full-screen units than the default needs extra
// time afterwards.
void AdsRig::StartAndLoad() {
  Start();
  // Consent 0.2 s, initialisation 0.5 s, then one unit every 2 s, each loading in 1 s.
  world.RunRealtime(6.2);
}

// An index past the end or an empty slot counts as not visible; the index must not be negative.
bool AdsRig::BannerVisible(int index) const {
  const auto& views = manager._bannerViews;
  return index < static_cast<int>(views.size()) && views[index] && views[index]->IsVisible();
}

}  // namespace ads_test
