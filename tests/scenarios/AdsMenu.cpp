/*
 * Clears ad and level state left over in the process, then loads the menu scene on request and
 * reads paid ads back from the recorded analytics events.
 */
#include "scenarios/AdsMenu.h"

#include <memory>

#include "ads/MobileAdsConsentController.h"
#include "app/PilotRun.h"
#include "platform/analytics/AnalyticsService.h"
#include "scenarios/GameScene.h"

namespace scenarios {

AdsMenu::AdsMenu() {
  MainAdsManager::_isInitialized.reset();  // process-wide state of an earlier test
  MobileAdsConsentController::Showform = nullptr;
  PilotRun::SelectLevel(0, 0, 0);
  UseContent(ContentDir());
}

void AdsMenu::Open() {
  LoadScene(Autopilot::kMenuScene);
}

Autopilot& AdsMenu::Pilot() {
  return static_cast<Autopilot&>(engine().OwnSystem(std::make_unique<Autopilot>(engine())));
}

int AdsMenu::PaidRecords(const std::string& format) {
  int n = 0;
  // Counts matching parameters, not events; the comma closing the searched text makes the label
  // match to its end, so "Banner" does not count "Formate = BannerX,".
  for (const auto& e : engine::analytics::AnalyticsService::Get().events())
    for (const auto& [name, value] : e.parameters)
      n += name.starts_with(", adValue.Value = ") &&
           value.find("Formate = " + format + ",") != std::string::npos;
  return n;
}

}  // namespace scenarios
