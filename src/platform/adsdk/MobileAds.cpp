/*
 * Keeps no state of its own: each call works on the current AdNetwork, where the settings and the
 * initialisation state live.
 */
#include "platform/adsdk/MobileAds.h"

#include "platform/adsdk/AdNetwork.h"

namespace engine::ads {

void MobileAds::Initialize(std::function<void(std::optional<InitializationStatus>)> onComplete) {
  AdNetwork::Get().Initialize(std::move(onComplete));
}

bool MobileAds::IsInitialized() {
  // Any state other than Done reads as false, including one still in progress.
  return AdNetwork::Get().initState_ == AdNetwork::InitState::Done;
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
  // Replaces the whole configuration, so to change one field start from GetRequestConfiguration.
  AdNetwork::Get().requestConfiguration_ = configuration;
}

RequestConfiguration MobileAds::GetRequestConfiguration() {
  return AdNetwork::Get().requestConfiguration_;
}

void MobileAds::SetAppPauseOnBackground(bool pause) {
  AdNetwork::Get().appPauseOnBackground_ = pause;
}

bool MobileAds::GetAppPauseOnBackground() {
  return AdNetwork::Get().appPauseOnBackground_;
}

void MobileAds::SetRaiseAdEventsOnMainThread(bool mainThread) {
  AdNetwork::Get().raiseAdEventsOnMainThread_ = mainThread;
}

bool MobileAds::GetRaiseAdEventsOnMainThread() {
  return AdNetwork::Get().raiseAdEventsOnMainThread_;
}

}  // namespace engine::ads
