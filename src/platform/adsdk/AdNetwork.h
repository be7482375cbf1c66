#pragma once
// The sandbox ad network: the engine system behind MobileAds, BannerView, the full-screen ads
// and the app-state notifier. Every engine (the app's, each test World's) gets one.
//
// What it does, deterministically and on the main thread:
// - Outcomes are decided when a request is made: an empty unit id is an invalid request, a test
//   unit of another format a mismatch, then one draw of a seeded random sequence against the
//   format's fill rate (a forced load error, or one of the format's first `failFirst` loads,
//   wins over the draw). Rough settings draw more from the same sequence, only when set: a
//   failure rate, a latency range, a stall rate (the load never completes).
// - A loaded full-screen ad expires `expiresAfter` real seconds after it arrived, when set: it
//   cannot be shown any more. A loaded banner gets a new ad, with its paid impression, every
//   `refreshSeconds` while it lives, when set.
// - Settings' app-state events are raised at their moments of real time.
// - Completions and events are posted to a queue run in EarlyUpdate, in real time
//   (Time::realtimeSinceStartup): a load completes `loadLatency` real seconds after the request,
//   a shown full-screen ad closes by itself `openSeconds` later. Real time, because ads load and
//   show while the loading countdown holds the time scale at 0. Nothing is ever delivered
//   inside the call that asked for it.
// - One full-screen ad is on screen at a time: a second show fails to open.
// - Each completion and event handler is an error boundary: a throw becomes one "error: " line.
//
// The window backend draws Banners() at their anchors and ShowingAd() over the whole screen, and
// calls CloseShowingAd() from its close button; tests call the same operations.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/adsdk/AdError.h"
#include "platform/adsdk/AdFormat.h"
#include "platform/adsdk/AdPosition.h"
#include "platform/adsdk/AdRequest.h"
#include "platform/adsdk/AppStateEventNotifier.h"
#include "platform/adsdk/InitializationStatus.h"
#include "platform/adsdk/RealtimeQueue.h"
#include "platform/adsdk/RequestConfiguration.h"
#include "platform/adsdk/Reward.h"
#include "platform/adsdk/SandboxSettings.h"
#include "platform/core/RandomSource.h"
#include "platform/core/System.h"

namespace engine::ads {

class BannerView;
class FullScreenAd;

class AdNetwork : public System {
 public:
  static constexpr const char* kTestAdLabel = "Test Ad";

  // One load request as the game made it, with the outcome decided then.
  struct LoadRecord {
    AdFormat format;
    std::string unitId;
    AdRequest request;
    double realTime;               // Time::realtimeSinceStartup of the request
    std::optional<AdError> error;  // empty: the request is filled
  };
  // A live banner view, for drawing. Pixels, origin at the screen's top-left corner.
  struct BannerInfo {
    std::uint64_t id;
    std::string unitId;
    AdPosition position;
    int x, y, width, height;
    bool visible;             // holds a loaded ad and is not hidden
    std::string collapsible;  // the last request's "collapsible" extra ("top", "bottom") or ""
    std::string label;        // kTestAdLabel
  };
  // The full-screen ad on screen.
  struct ShowingAdInfo {
    std::uint64_t id;
    AdFormat format;
    std::string unitId;
    double openedAt;  // real time of the show
    double closesAt;  // real time at which it closes by itself
    std::string label;
  };

  explicit AdNetwork(Engine& engine);
  ~AdNetwork() override;

  // The network of the running engine; throws EngineError when there is none.
  static AdNetwork& Get();

  // Replaces the settings and restarts the random sequence from their seed.
  void Configure(const SandboxSettings& settings);
  // The settings in force; tests change fields between requests.
  SandboxSettings& settings() { return settings_; }

  // The screen that banners are placed on (the window backend sets it; 1280 x 720 by default).
  void SetScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // Live banner views in creation order, visible or not.
  std::vector<BannerInfo> Banners() const;
  std::optional<ShowingAdInfo> ShowingAd() const;
  // The close button: the ad closes in the next EarlyUpdate, before any reward is earned.
  void CloseShowingAd();
  // A click on the showing ad: its clicked event. It stays open.
  void ClickShowingAd();
  // A click on a visible banner: clicked, then full-screen content opened and closed (the
  // sandbox has no landing page to stay on).
  void ClickBanner(std::uint64_t bannerId);

  const std::vector<LoadRecord>& loadRequests() const { return loads_; }
  int LoadCount(AdFormat format) const;

  void EarlyUpdate() override;

 private:
  friend class MobileAds;
  friend class BannerView;
  friend class FullScreenAd;
  friend class AppStateEventNotifier;
  friend class InterstitialAd;
  friend class RewardedAd;
  friend class RewardedInterstitialAd;
  friend class AppOpenAd;

  using AdFactory = std::function<std::shared_ptr<FullScreenAd>(AdNetwork&)>;
  using AdCompletion = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;
  enum class InitState { None, Running, Done };

  // How a load request ends, decided when it is made.
  struct Outcome {
    std::optional<AdError> error;  // empty: filled
    double latency = 0;            // real seconds to its completion
    bool stalls = false;           // it never completes
  };
  // Records the request and decides its outcome.
  Outcome Request(AdFormat format, const std::string& unitId, const AdRequest& request);
  double NextUniform();
  std::uint64_t NextId() { return nextId_++; }

  // MobileAds.
  void Initialize(std::function<void(std::optional<InitializationStatus>)> onComplete);
  InitializationStatus Status() const;

  // Full-screen ads.
  void LoadFullScreen(AdFormat format, const std::string& unitId, const AdRequest& request,
                      AdFactory make, AdCompletion done);
  void Show(FullScreenAd& ad, std::function<void(const Reward&)> onReward);
  void EndShow(std::uint64_t token, bool completed);
  // Posts fn(ad) for a full-screen ad that is still alive and not destroyed then.
  void PostAd(std::uint64_t adId, double delay, std::string who,
              std::function<void(FullScreenAd&)> fn);
  FullScreenAd* FindAd(std::uint64_t adId) const;
  // A destroyed ad leaves the screen: its closed handler is posted when it had opened, else its
  // failed handler, so every showing ends with one of the two.
  void TakeOffScreen(FullScreenAd& ad, std::function<void()> closed,
                     std::function<void(const AdError&)> failed);
  void Detach(FullScreenAd& ad);  // the object is going away

  // Banners.
  void PostBanner(std::uint64_t bannerId, double delay, std::string who,
                  std::function<void(BannerView&)> fn);
  BannerView* FindBanner(std::uint64_t bannerId) const;
  void Detach(BannerView& view);  // the object is going away

  // App state.
  int Subscribe(std::function<void(AppState)> handler);
  void Unsubscribe(int id);
  void Raise(AppState state);

  SandboxSettings settings_;
  RandomSource& random_;  // the engine's
  RandomStream& rng_;     // its "ads" stream
  RealtimeQueue queue_;
  std::uint64_t nextId_ = 1;
  std::vector<LoadRecord> loads_;
  std::map<AdFormat, int> validLoads_;  // valid requests per format, for failFirst
  int screenWidth_ = 1280;
  int screenHeight_ = 720;

  std::vector<BannerView*> banners_;       // live views, creation order
  std::vector<FullScreenAd*> fullScreen_;  // live full-screen ads

  // The full-screen ad on screen; the network keeps it alive until it closes.
  std::shared_ptr<FullScreenAd> showing_;
  std::uint64_t showToken_ = 0;
  bool closing_ = false;
  bool opened_ = false;  // the showing's opened event has been delivered
  double openedAt_ = 0, closesAt_ = 0;

  InitState initState_ = InitState::None;
  std::vector<std::function<void(std::optional<InitializationStatus>)>> initWaiting_;
  RequestConfiguration requestConfiguration_;
  bool appPauseOnBackground_ = false;
  bool raiseAdEventsOnMainThread_ = false;

  struct Subscriber {
    int id;
    std::function<void(AppState)> handler;
  };
  std::vector<Subscriber> subscribers_;
  int nextSubscriber_ = 1;
};

}  // namespace engine::ads
