#pragma once
// The ad network's global operations. Loads work before initialisation has finished (banners
// load on demand); initialisation reports the adapters' states once.
#include <functional>
#include <optional>

#include "platform/adsdk/InitializationStatus.h"
#include "platform/adsdk/RequestConfiguration.h"

namespace engine::ads {

class MobileAds {
 public:
  // Completes in a later EarlyUpdate with the status, or with nothing when initialisation fails
  // (a later call starts it again). Calls while it runs complete together; calls after it has
  // succeeded complete at once (next EarlyUpdate) with the same status.
  static void Initialize(std::function<void(std::optional<InitializationStatus>)> onComplete);
  static bool IsInitialized();

  static void SetRequestConfiguration(const RequestConfiguration& configuration);
  static RequestConfiguration GetRequestConfiguration();

  // Whether the app is paused in the background while an ad is open (a mobile setting; kept so
  // the set-up can be checked, no effect on the desktop).
  static void SetAppPauseOnBackground(bool pause);
  static bool GetAppPauseOnBackground();
  // Whether ad events are raised on the main thread. The sandbox always raises them there, in
  // the frame loop; the setting is kept so the set-up can be checked.
  static void SetRaiseAdEventsOnMainThread(bool mainThread);
  static bool GetRaiseAdEventsOnMainThread();
};

}  // namespace engine::ads
