#pragma once
// How the sandbox ad network, the consent service and the analytics service behave. The app
// reads them from a JSON file (--ads-config FILE); tests set the fields directly. Every outcome
// is decided when the request is made, from these values and the seeded random sequence, so a
// test may change a field between two requests.
//
// File form (every key optional; unknown keys are an error):
//   { "seed": 7,
//     "initialization": { "latency": 0.5, "fails": false,
//                         "adapters": [ { "name": "sandbox", "ready": true,
//                                         "description": "Ready", "latency": 0.1 } ] },
//     "banner" | "interstitial" | "rewarded" | "rewardedInterstitial" | "appOpen": {
//         "fillRate": 1.0, "latency": 1.0,          (or a range [min, max], drawn per load)
//         "stallRate": 0, "failFirst": 0, "failureRate": 0,
//         "expiresAfter": 0,                                              (full-screen only)
//         "refreshSeconds": 0,                                            (banner only)
//         "loadError": { "code": 2, "message": "Network error." },       (or null)
//         "showError": { "code": 0, "message": "Internal error." },      (full-screen only)
//         "revenue": { "currencyCode": "USD", "valueMicros": 2000,
//                      "precision": "estimated" | "unknown" | "publisherProvided" | "precise" },
//         "openSeconds": 5 },                                             (full-screen only)
//     "reward": { "earned": true, "type": "coins", "amount": 10 },
//     "consent": { "status": "unknown" | "notRequired" | "required" | "obtained",
//                  "required": false, "updateLatency": 0.2,
//                  "updateError": { "code": 2, "message": "..." }, "formError": null,
//                  "form": "accept" | "decline" | "dialog", "reset": false },
//     "appState": [ { "at": 20, "state": "background" | "foreground" } ],
//     "analytics": { "dependencyStatus": "Available", "latency": 0 } }
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/adsdk/AdError.h"
#include "platform/adsdk/AdFormat.h"
#include "platform/adsdk/AdValue.h"
#include "platform/adsdk/AppStateEventNotifier.h"
#include "platform/adsdk/Reward.h"
#include "platform/adsdk/consent/ConsentStatus.h"
#include "platform/adsdk/consent/FormError.h"
#include "platform/analytics/AnalyticsSettings.h"

namespace engine {
class Engine;
}

namespace engine::ads {

struct SandboxSettings {
  struct Format {
    double fillRate = 1.0;     // chance that a load succeeds, 0..1
    double loadLatency = 1.0;  // real seconds from the request to its completion
    // With a range, each load's latency is drawn from [loadLatency, loadLatencyMax].
    std::optional<double> loadLatencyMax;
    double stallRate = 0;    // chance that a load never completes (a lost request)
    int failFirst = 0;       // the first this many loads of the format fail, later ones do not
    double failureRate = 0;  // chance that a load fails with a network error
    std::optional<AdError> loadError;  // every load fails with this (the first failFirst with it)
    std::optional<AdError> showError;  // full-screen: every show fails to open with this
    AdValue revenue;                   // paid with each impression
    double openSeconds = 5.0;          // full-screen: real seconds on screen before it closes
    double expiresAfter = 0;  // full-screen: a loaded ad expires after this many real s (0: never)
    double refreshSeconds = 0;  // banner: a new ad, and a paid impression, every period (0: never)
  };
  // An app-state change raised at a moment of real time: the foreground path without a window.
  struct AppStateEvent {
    double at = 0;  // real seconds since start
    AppState state = AppState::Foreground;
  };
  struct Adapter {
    std::string name;
    bool ready = true;
    std::string description;
    double latency = 0;
  };
  struct Initialization {
    double latency = 0.5;  // real seconds until MobileAds::Initialize completes
    bool fails = false;    // complete without a status
    std::vector<Adapter> adapters{{"sandbox", true, "Ready", 0.1}};
  };
  struct RewardSettings {
    bool earned = true;  // the user watches rewarded ads to the end
    Reward reward;
  };
  struct Consent {
    // How the consent form is answered: at once from here, or by the player in the window's
    // dialog (ConsentService::AnswerConsentForm).
    enum class FormAnswer { Accept, Decline, Dialog };
    consent::ConsentStatus status = consent::ConsentStatus::Unknown;  // remembered at start
    bool required = false;       // an update finds that this user must be asked
    double updateLatency = 0.2;  // real seconds
    std::optional<consent::FormError> updateError;
    std::optional<consent::FormError> formError;
    FormAnswer form = FormAnswer::Accept;
    bool reset = false;  // forget the answer remembered in the data dir
  };

  SandboxSettings();

  std::uint64_t seed = 1;
  Initialization initialization;
  Format banner, interstitial, rewarded, rewardedInterstitial, appOpen;
  RewardSettings reward;
  Consent consent;
  std::vector<AppStateEvent> appState;
  analytics::AnalyticsSettings analytics;

  Format& format(AdFormat f);
  const Format& format(AdFormat f) const;

  // Throws std::invalid_argument naming the source, the key and the fault.
  static SandboxSettings FromJson(const std::string& text,
                                  const std::string& source = "ads config");
  static SandboxSettings LoadFile(const std::string& path);

  // Hands the settings to the engine's ad network, consent service and analytics service.
  void ApplyTo(Engine& engine) const;
};

}  // namespace engine::ads
