#include "platform/adsdk/FullScreenAd.h"

#include "platform/adsdk/AdNetwork.h"
#include "platform/core/Time.h"

namespace engine::ads {

FullScreenAd::FullScreenAd(AdNetwork& network, AdFormat format, std::string unitId)
    : network_(&network), id_(network.NextId()), format_(format), unitId_(std::move(unitId)) {
  network.fullScreen_.push_back(this);
}

FullScreenAd::~FullScreenAd() {
  if (network_) network_->Detach(*this);
}

bool FullScreenAd::Expired() const {
  return expiresAt_ >= 0 && Time::realtimeSinceStartup >= expiresAt_;
}

void FullScreenAd::ShowAd(std::function<void(const Reward&)> onReward) {
  if (network_) network_->Show(*this, std::move(onReward));
}

void FullScreenAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // An ad destroyed on screen still ends its showing (closed once it has opened, else failed
  // to open), so the game's flags and cover come back; the handlers are handed over first.
  if (network_)
    network_->TakeOffScreen(*this, OnAdFullScreenContentClosed, OnAdFullScreenContentFailed);
  ClearHandlers();  // drops what the handlers captured; a handler running now runs on a copy
  onReward_ = nullptr;
}

void FullScreenAd::ClearHandlers() {
  OnAdPaid = nullptr;
  OnAdImpressionRecorded = nullptr;
  OnAdClicked = nullptr;
  OnAdFullScreenContentOpened = nullptr;
  OnAdFullScreenContentClosed = nullptr;
  OnAdFullScreenContentFailed = nullptr;
}

}  // namespace engine::ads
