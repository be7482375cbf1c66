#pragma once
// The real content with the menu scene and its ad set-up, for ad scenarios: the sandbox network
// is reachable before the first frame, so a test sets it up between construction and Open().
#include "ads/AdsController.h"
#include "ads/MainAdsManager.h"
#include "app/Autopilot.h"
#include "platform/adsdk/AdNetwork.h"
#include "support/World.h"

namespace scenarios {

struct AdsMenu : testing_support::World {
  AdsMenu();
  // Loads the menu scene (its Awakes run; no frame yet).
  void Open();
  engine::ads::AdNetwork& network() { return engine::ads::AdNetwork::Get(); }
  AdsController& ads() { return *AdsController::Instance; }
  MainAdsManager& manager() { return *ads()._mainAdsManager; }
  bool CoverUp() { return ads().BlackBackgroundImage->activeSelf(); }
  // A new autopilot owned by the engine.
  Autopilot& Pilot();
  // Paid records of a format's label ("Banner", "Interstitial", ...) in the analytics events.
  int PaidRecords(const std::string& format);
};

}  // namespace scenarios
