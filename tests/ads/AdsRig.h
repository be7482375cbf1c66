#pragma once
// The ad set-up as a scene holds it, built in code: one persistent object with the facade, the
// advertising manager, the consent controller and the two analytics behaviours, plus the loading
// panel (backdrop, countdown text) and the full-screen cover. It is built inactive so a test can
// change fields and sandbox settings first; Wake() creates it, and the manager starts in the
// next frame.
//
// Sandbox timings (real seconds, the defaults): consent update 0.2, initialisation 0.5, every
// load 1.0, a full-screen ad stays open 5.0.
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "ads/AnalyticsHandler.h"
#include "ads/AnalyticsInitializer.h"
#include "ads/MainAdsManager.h"
#include "ads/MobileAdsConsentController.h"
#include "platform/adsdk/AdFormat.h"
#include "platform/adsdk/AdNetwork.h"
#include "platform/adsdk/SandboxSettings.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "support/World.h"

namespace ads_test {

struct RigOptions {
  int banners = 3;
  int interstitials = 1;
  int rewarded = 1;
  int rewardedInterstitials = 1;
  bool testMode = true;  // the facade's TestMode; without it units use "<format>-unit-<i>"
  bool debug = true;     // the facade's DebugMode
};

class AdsRig {
 public:
  explicit AdsRig(testing_support::World& world, RigOptions options = {});

  // Creates the set-up (Awakes); the manager's start-up runs in the next frame.
  void Wake();
  // Wake and one frame: units configured, consent asked.
  void Start();
  // Start, then run until initialisation is done and every full-screen unit has loaded.
  void StartAndLoad();

  engine::ads::AdNetwork& network() const { return engine::ads::AdNetwork::Get(); }
  engine::ads::SandboxSettings& sandbox() const { return network().settings(); }
  int Loads(engine::ads::AdFormat format) const { return network().LoadCount(format); }
  bool BannerVisible(int index) const;
  // The log since the last Clear (w.log().Clear()).
  std::vector<std::string> Lines() const { return world.log().Lines(); }

  testing_support::World& world;
  engine::Object& root;
  engine::Object& panel;
  engine::Object& background;
  engine::Object& cover;
  engine::Text& display;
  AdsController& ads;
  MainAdsManager& manager;
  MobileAdsConsentController& consent;
  AnalyticsInitializer& analyticsInitializer;
  AnalyticsHandler& analytics;
};

// The unit id a rig without test mode gives unit i of a format.
std::string UnitId(const char* format, int i);

}  // namespace ads_test
