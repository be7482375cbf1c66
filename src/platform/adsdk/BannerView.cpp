#include "platform/adsdk/BannerView.h"

#include "platform/adsdk/AdNetwork.h"

namespace engine::ads {

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : network_(&AdNetwork::Get()),
      id_(network_->NextId()),
      unitId_(std::move(unitId)),
      size_(size.OnScreen(network_->screenWidth(), network_->screenHeight())),
      position_(position) {
  network_->banners_.push_back(this);
}

BannerView::~BannerView() {
  Destroy();
  if (network_) network_->Detach(*this);
}

void BannerView::LoadAd(const AdRequest& request) {
  if (destroyed_ || !network_) return;
  AdNetwork& network = *network_;
  const AdNetwork::Outcome outcome = network.Request(AdFormat::Banner, unitId_, request);
  const std::optional<AdError> error = outcome.error;
  auto extra = request.extras.find("collapsible");
  collapsible_ = extra == request.extras.end() ? "" : extra->second;
  loaded_ = false;  // the view is blank until the new ad arrives
  const std::uint64_t generation = ++loadGeneration_;
  const std::uint64_t id = id_;
  if (outcome.stalls) return;  // lost: the view stays blank
  network.PostBanner(
      id_, outcome.latency, "ads: Banner load", [&network, id, generation, error](BannerView& v) {
        if (v.loadGeneration_ != generation) return;  // a newer LoadAd replaced this one
        if (error) {
          RealtimeQueue::Fire("ads: Banner OnBannerAdLoadFailed", v.OnBannerAdLoadFailed, *error);
          return;
        }
        v.loaded_ = true;
        v.impressionRecorded_ = false;
        RealtimeQueue::Fire("ads: Banner OnBannerAdLoaded", v.OnBannerAdLoaded);
        // The handler may have hidden, destroyed or replaced the view.
        if (BannerView* again = network.FindBanner(id)) {
          again->RecordImpressionWhenVisible();
          again->RefreshLater(generation);
        }
      });
}

// A loaded view gets a new ad every refresh period while it lives: a new impression (with its
// paid event) as soon as it is on screen.
void BannerView::RefreshLater(std::uint64_t generation) {
  const double period = network_ ? network_->settings().banner.refreshSeconds : 0;
  if (period <= 0) return;
  network_->PostBanner(id_, period, "ads: Banner refresh", [generation](BannerView& v) {
    if (v.loadGeneration_ != generation || !v.loaded_) return;  // reloaded meanwhile
    v.impressionRecorded_ = false;
    v.RecordImpressionWhenVisible();
    v.RefreshLater(generation);
  });
}

void BannerView::Show() {
  if (destroyed_) return;
  hidden_ = false;
  RecordImpressionWhenVisible();
}

void BannerView::Hide() {
  hidden_ = true;
}

void BannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loaded_ = false;
  // Drops what the handlers captured; a handler running now runs on a copy.
  OnBannerAdLoaded = nullptr;
  OnBannerAdLoadFailed = nullptr;
  OnAdPaid = nullptr;
  OnAdImpressionRecorded = nullptr;
  OnAdClicked = nullptr;
  OnAdFullScreenContentOpened = nullptr;
  OnAdFullScreenContentClosed = nullptr;
}

// The first time the loaded ad is on screen: impression, then the paid event, in the next
// EarlyUpdate (if it is still on screen then).
void BannerView::RecordImpressionWhenVisible() {
  if (!IsVisible() || impressionRecorded_ || impressionPending_ || !network_) return;
  impressionPending_ = true;
  AdNetwork& network = *network_;
  const std::uint64_t id = id_;
  network.PostBanner(id_, 0, "ads: Banner impression", [&network, id](BannerView& v) {
    v.impressionPending_ = false;
    if (!v.IsVisible() || v.impressionRecorded_) return;
    v.impressionRecorded_ = true;
    const AdValue revenue = network.settings().banner.revenue;
    RealtimeQueue::Fire("ads: Banner OnAdImpressionRecorded", v.OnAdImpressionRecorded);
    if (BannerView* again = network.FindBanner(id))
      RealtimeQueue::Fire("ads: Banner OnAdPaid", again->OnAdPaid, revenue);
  });
}

}  // namespace engine::ads
