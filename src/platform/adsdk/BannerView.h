#pragma once
// A banner ad view at an anchor of the screen. The game owns it (destroying the object destroys
// the view). A view shows nothing until a load succeeds; then it becomes visible by itself,
// unless the game has hidden it. The first time a loaded ad is visible it records an
// impression, and its paid event follows; with a refresh period in the settings the view gets
// a new ad every period, and each records its own impression. A new LoadAd clears the current ad
// until the new one arrives. After Destroy no event is delivered and the view is off the screen.
//
// Handlers are plain members, set before loading:
//   view->OnBannerAdLoaded = [..] { ... };
// They run in the network's EarlyUpdate; a handler may destroy or replace its own view.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/adsdk/AdError.h"
#include "platform/adsdk/AdPosition.h"
#include "platform/adsdk/AdRequest.h"
#include "platform/adsdk/AdSize.h"
#include "platform/adsdk/AdValue.h"

namespace engine::ads {

class AdNetwork;

class BannerView {
 public:
  // Needs a running engine with its ad network (throws EngineError otherwise).
  BannerView(std::string unitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  bool IsVisible() const { return loaded_ && !hidden_ && !destroyed_; }
  bool IsLoaded() const { return loaded_ && !destroyed_; }
  bool IsDestroyed() const { return destroyed_; }
  const std::string& unitId() const { return unitId_; }
  AdPosition position() const { return position_; }
  // The size on screen (adaptive sizes are resolved when the view is created).
  AdSize GetAdSize() const { return size_; }
  std::uint64_t id() const { return id_; }

  std::function<void()> OnBannerAdLoaded;
  std::function<void(const AdError&)> OnBannerAdLoadFailed;
  std::function<void(const AdValue&)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;

 private:
  friend class AdNetwork;
  void RecordImpressionWhenVisible();
  void RefreshLater(std::uint64_t generation);

  AdNetwork* network_;  // null once the network has gone
  std::uint64_t id_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  std::string collapsible_;
  std::uint64_t loadGeneration_ = 0;  // a newer LoadAd makes older completions stale
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  bool impressionRecorded_ = false;
  bool impressionPending_ = false;
};

}  // namespace engine::ads
