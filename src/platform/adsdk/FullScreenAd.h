#pragma once
// What the four full-screen formats share: the loaded ad the game holds (as a shared_ptr from
// the format's Load), its events, CanShowAd and Destroy. An ad is shown at most once; after
// Destroy no event is delivered, except that an ad destroyed on screen leaves it with its
// closed event (posted, like every event), so a showing always ends with closed or failed.
//
// Handlers are plain members, set when the ad arrives. They run in the network's EarlyUpdate; a
// handler may destroy its own ad or drop the last reference to it. A handler that captures the
// ad's own shared_ptr keeps it alive forever: capture an index or a weak_ptr.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/adsdk/AdError.h"
#include "platform/adsdk/AdFormat.h"
#include "platform/adsdk/AdValue.h"
#include "platform/adsdk/Reward.h"

namespace engine::ads {

class AdNetwork;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd();
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  // Loaded, not shown yet, not destroyed, not expired.
  bool CanShowAd() const { return !used_ && !destroyed_ && !Expired(); }
  // Past the network's expiry for loaded ads (when it has one).
  bool Expired() const;
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }
  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  std::uint64_t id() const { return id_; }

  std::function<void(const AdValue&)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;

 protected:
  FullScreenAd(AdNetwork& network, AdFormat format, std::string unitId);
  // Opens the ad; onReward (rewarded formats) runs when the user has watched it to the end.
  void ShowAd(std::function<void(const Reward&)> onReward);

 private:
  friend class AdNetwork;
  void ClearHandlers();

  AdNetwork* network_;  // null once the network has gone
  std::uint64_t id_;
  AdFormat format_;
  std::string unitId_;
  bool used_ = false;
  bool destroyed_ = false;
  double expiresAt_ = -1;  // real time of expiry; negative: never
  std::function<void(const Reward&)> onReward_;
};

}  // namespace engine::ads
