#include "platform/adsdk/FullScreenAd.h"

#include "platform/adsdk/AdNetwork.h"

namespace engine::ads {

FullScreenAd::FullScreenAd(AdNetwork& network, AdFormat format, std::string unitId)
    : network_(&network), id_(network.NextId()), format_(format), unitId_(std::move(unitId)) {
  network.fullScreen_.push_back(this);
}

FullScreenAd::~FullScreenAd() {
  if (network_) network_->Detach(*this);
}

void FullScreenAd::ShowAd(std::function<void(const Reward&)> onReward) {
  if (network_) network_->Show(*this, std::move(onReward));
}

void FullScreenAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  ClearHandlers();  // drops what the handlers captured; a handler running now runs on a copy
  onReward_ = nullptr;
  if (network_) network_->TakeOffScreen(*this);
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
