/*
 * Turns load, show, click and app-state calls into outcomes fixed on the spot and handler calls
 * made later, when EarlyUpdate runs the queue. Work queued through PostAd and PostBanner carries
 * an id, and the end of a showing carries a token; both are checked again at delivery, so work for
 * something already gone is dropped. The two pointer lists own nothing, while showing_ shares
 * ownership of the ad on screen. Request outcomes come from one random stream, so adding, removing
 * or reordering a draw changes the later results for a given seed.
 */
#include "platform/adsdk/AdNetwork.h"

#include <algorithm>
#include <cctype>

#include "platform/adsdk/BannerView.h"
#include "platform/adsdk/FullScreenAd.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineError.h"
#include "platform/core/Time.h"

namespace engine::ads {
namespace {

// True for an empty string as well as for one of only whitespace. Taking unsigned char matters,
// since isspace is undefined for negative char values.
bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// Builds names such as "ads: Banner load completion", used for queue entries and for the handlers
// they fire.
std::string Label(AdFormat format, const char* what) {
  return std::string("ads: ") + ToString(format) + " " + what;
}

}  // namespace

// rng_ is taken from random_, so random_ must stay declared before it in the class.
AdNetwork::AdNetwork(Engine& engine)
    : random_(engine.random()), rng_(random_.Stream(RandomSource::kAds)) {
  // Seeds from the default settings, so the sequence is defined even if Configure is never called.
  random_.SeedStream(RandomSource::kAds, settings_.seed);
}

AdNetwork::~AdNetwork() {
  // Views and ads the game still holds outlive the network: cut them loose.
  for (BannerView* v : banners_) v->network_ = nullptr;
  for (FullScreenAd* a : fullScreen_) a->network_ = nullptr;
}

AdNetwork& AdNetwork::Get() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) throw EngineError("ads: no engine is running");
  auto* network = engine->GetSystem<AdNetwork>();
  if (!network) throw EngineError("ads: the engine has no ad network");
  return *network;
}

// Load counts and records are kept, so failFirst counts from the network's creation and not from
// the latest call.
void AdNetwork::Configure(const SandboxSettings& settings) {
  settings_ = settings;
  random_.SeedStream(RandomSource::kAds, settings_.seed);
  // Event times count from startup but the queue takes a delay: an event at 10 seconds, configured
  // at 4, is posted with a delay of 6.
  for (const SandboxSettings::AppStateEvent& e : settings_.appState)
    queue_.Post(e.at - Time::realtimeSinceStartup, "ads: app state from the settings",
                [this, state = e.state] { Raise(state); });
}

// Zero or negative sizes become 1.
void AdNetwork::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

void AdNetwork::EarlyUpdate() {
  queue_.Run();
}

double AdNetwork::NextUniform() {
  // PCG32's output is fixed by its definition, so a seed gives the same outcomes on every machine.
  return rng_.unit();
}

// Blank and mismatched units take no draw and do not count towards failFirst, yet they are
// recorded and get the base latency like the others.
AdNetwork::Outcome AdNetwork::Request(AdFormat format, const std::string& unitId,
                                      const AdRequest& request) {
  const SandboxSettings::Format& f = settings_.format(format);
  Outcome outcome;
  outcome.latency = f.loadLatency;
  std::optional<AdError>& error = outcome.error;
  if (Blank(unitId)) {
    error = AdError{AdError::kInvalidRequest, "Invalid request: the ad unit id is empty."};
  } else if (IsTestUnit(unitId) && !IsTestUnitOf(unitId, format)) {
    error = AdError{AdError::kFormatMismatch,
                    "The ad unit " + unitId + " is not a " + ToString(format) + " unit."};
  } else {
    // One draw for every valid request, so forcing an error on one request does not shift the
    // outcomes of the later ones.
    const double draw = NextUniform();
    // Counts from 1: with failFirst at 2, the first two valid loads of the format fail and the
    // third is judged by its draw.
    const int nth = ++validLoads_[format];
    if (f.loadError) {
      error = f.loadError;
    } else if (nth <= f.failFirst) {
      error = AdError{AdError::kNetworkError, "Network error (one of the first failing loads)."};
    } else if (draw >= f.fillRate) {
      // With a fill rate of 0.8, a draw of 0.79 passes and a draw of 0.8 ends here.
      error = AdError{AdError::kNoFill, "No fill."};
    } else if (f.failureRate > 0 && NextUniform() < f.failureRate) {
      // This second draw happens only when the earlier checks passed and the rate is above 0.
      error = AdError{AdError::kNetworkError, "Network error."};
    }
    // With a latency of 1, a maximum of 3 and a draw of 0.25, the load takes 1 + 0.25 * 2 = 1.5
    // seconds. A maximum that is not above the base takes no draw.
    if (f.loadLatencyMax && *f.loadLatencyMax > f.loadLatency)
      outcome.latency += NextUniform() * (*f.loadLatencyMax - f.loadLatency);
    // The record below has no stall flag, so a stalled request without an error still appears
    // there as filled.
    outcome.stalls = f.stallRate > 0 && NextUniform() < f.stallRate;
  }
  loads_.push_back({format, unitId, request, Time::realtimeSinceStartup, error});
  return outcome;
}

// Counts every recorded request of the format, including the invalid ones that validLoads_ leaves
// out.
int AdNetwork::LoadCount(AdFormat format) const {
  return static_cast<int>(std::count_if(
      loads_.begin(), loads_.end(), [format](const LoadRecord& r) { return r.format == format; }));
}

// ---------------------------------------------------------------------------------------------
// Initialisation.

InitializationStatus AdNetwork::Status() const {
  InitializationStatus status;
  // Entries are keyed by name, so of two adapters with the same name the later one is kept.
  for (const auto& a : settings_.initialization.adapters)
    status.adapters[a.name] = {
        a.ready ? AdapterStatus::State::Ready : AdapterStatus::State::NotReady, a.description,
        a.latency};
  return status;
}

// A finished network answers through the queue, a running one adds the caller to the waiting list,
// and an idle one starts a run. A failed run goes back to None, so the next call tries again.
void AdNetwork::Initialize(std::function<void(std::optional<InitializationStatus>)> onComplete) {
  if (initState_ == InitState::Done) {
    queue_.Post(0, "ads: MobileAds.Initialize completion", [this, onComplete] {
      RealtimeQueue::Fire("ads: MobileAds.Initialize completion", onComplete,
                          std::optional(Status()));
    });
    return;
  }
  initWaiting_.push_back(std::move(onComplete));
  if (initState_ == InitState::Running) return;
  initState_ = InitState::Running;
  // Success is fixed when the run starts, while the adapter list is read when it ends.
  const bool fails = settings_.initialization.fails;
  queue_.Post(settings_.initialization.latency, "ads: MobileAds.Initialize", [this, fails] {
    // The state changes before the handlers run, so a handler that calls Initialize again gets the
    // finished answer or, after a failure, starts a new run.
    initState_ = fails ? InitState::None : InitState::Done;
    std::optional<InitializationStatus> status;
    if (!fails) status = Status();
    // A handler may add to initWaiting_ by calling Initialize, which could invalidate a loop over
    // it, so the list is moved out first. The clear is needed because a moved-from vector has
    // unspecified contents.
    auto waiting = std::move(initWaiting_);
    initWaiting_.clear();
    for (auto& done : waiting)
      RealtimeQueue::Fire("ads: MobileAds.Initialize completion", done, status);
  });
}

// ---------------------------------------------------------------------------------------------
// Full-screen ads.

void AdNetwork::LoadFullScreen(AdFormat format, const std::string& unitId, const AdRequest& request,
                               AdFactory make, AdCompletion done) {
  const Outcome outcome = Request(format, unitId, request);
  if (outcome.stalls) return;  // lost: no completion ever comes
  const std::string who = Label(format, "load completion");
  const std::optional<AdError> error = outcome.error;
  // Read at the request, so changing the setting while the load is pending does not affect this
  // ad.
  const double expiresAfter = settings_.format(format).expiresAfter;
  queue_.Post(outcome.latency, who,
              [this, who, error, expiresAfter, make = std::move(make), done = std::move(done)] {
                // Stays null on an error, so a failed load creates no ad object and its handler
                // receives a null ad with the error.
                std::shared_ptr<FullScreenAd> ad;
                if (!error) {
                  ad = make(*this);
                  if (expiresAfter > 0) ad->expiresAt_ = Time::realtimeSinceStartup + expiresAfter;
                }
                RealtimeQueue::Fire(who, done, ad, error);
              });
}

// A destroyed ad counts as missing even while its object still exists; callers treat null as a
// reason to drop the work.
FullScreenAd* AdNetwork::FindAd(std::uint64_t adId) const {
  for (FullScreenAd* a : fullScreen_)
    if (a->id_ == adId && !a->destroyed_) return a;
  return nullptr;
}

void AdNetwork::Detach(FullScreenAd& ad) {
  std::erase(fullScreen_, &ad);
}

// The handlers come in as arguments and are posted directly, because PostAd would no longer find
// an ad marked as destroyed.
void AdNetwork::TakeOffScreen(FullScreenAd& ad, std::function<void()> closed,
                              std::function<void(const AdError&)> failed) {
  if (showing_.get() != &ad) return;
  std::shared_ptr<FullScreenAd> keep = std::move(showing_);  // freed after the flags are reset
  // The showing's end timer stays queued; EndShow ignores it because showing_ is empty or the
  // token has moved on.
  showing_.reset();
  closing_ = false;
  if (opened_) {
    const std::string who = Label(ad.format_, "OnAdFullScreenContentClosed");
    queue_.Post(0, who, [who, closed = std::move(closed)] { RealtimeQueue::Fire(who, closed); });
  } else {
    const std::string who = Label(ad.format_, "OnAdFullScreenContentFailed");
    const AdError error{AdError::kInternalError, "The ad was destroyed before it opened."};
    queue_.Post(0, who, [who, error, failed = std::move(failed)] {
      RealtimeQueue::Fire(who, failed, error);
    });
  }
}

// Holds the id and not a pointer, which could dangle by the time the delay is over.
void AdNetwork::PostAd(std::uint64_t adId, double delay, std::string who,
                       std::function<void(FullScreenAd&)> fn) {
  queue_.Post(delay, who, [this, adId, fn = std::move(fn)] {
    if (FullScreenAd* ad = FindAd(adId)) {
      std::shared_ptr<FullScreenAd> keep = ad->shared_from_this();  // the handler may drop it
      fn(*ad);
    }
  });
}

// The order of the checks decides the error: an ad both used and expired reports reuse. A
// destroyed ad returns without any event.
void AdNetwork::Show(FullScreenAd& ad, std::function<void(const Reward&)> onReward) {
  if (ad.destroyed_) return;
  const AdFormat format = ad.format_;
  const std::string failedWho = Label(format, "OnAdFullScreenContentFailed");
  // The handler is read from the ad at delivery, so one assigned just after the call to Show is
  // still used.
  auto fail = [&](AdError error) {
    PostAd(ad.id_, 0, failedWho, [failedWho, error](FullScreenAd& a) {
      RealtimeQueue::Fire(failedWho, a.OnAdFullScreenContentFailed, error);
    });
  };
  if (ad.used_) {
    fail({AdError::kAdReused, "The ad has already been shown."});
    return;
  }
  if (ad.Expired()) {
    fail({AdError::kAdExpired, "The ad has expired; load a new one."});
    return;
  }
  if (showing_) {
    // Refused without using the ad up: it can still be shown once the screen is free.
    fail({AdError::kAnotherAdShowing, "Another full-screen ad is already showing."});
    return;
  }
  // Set before the forced error is looked at, so an ad that fails that way is used up as well.
  ad.used_ = true;
  const SandboxSettings::Format& f = settings_.format(format);
  if (f.showError) {
    fail(*f.showError);
    return;
  }
  showing_ = ad.shared_from_this();
  // Identifies this showing, so that work left over from an earlier one cannot act on it.
  const std::uint64_t token = ++showToken_;
  closing_ = false;
  opened_ = false;
  openedAt_ = Time::realtimeSinceStartup;
  closesAt_ = openedAt_ + f.openSeconds;
  // Whether this showing earns its reward is decided now, like every other outcome.
  if (onReward && settings_.reward.earned) ad.onReward_ = std::move(onReward);

  const AdValue revenue = f.revenue;
  PostAd(ad.id_, 0, Label(format, "opened"), [this, token, format, revenue](FullScreenAd& a) {
    // Set before the handler runs: if the handler destroys the ad, TakeOffScreen then reports it
    // as closed and not as failed.
    if (showToken_ == token) opened_ = true;
    RealtimeQueue::Fire(Label(format, "OnAdFullScreenContentOpened"),
                        a.OnAdFullScreenContentOpened);
    // The handler may have destroyed the ad or closed it: record the impression only for an ad
    // that is still this showing.
    if (a.destroyed_ || showToken_ != token || !showing_) return;
    RealtimeQueue::Fire(Label(format, "OnAdImpressionRecorded"), a.OnAdImpressionRecorded);
    if (a.destroyed_) return;
    RealtimeQueue::Fire(Label(format, "OnAdPaid"), a.OnAdPaid, revenue);
  });
  // Not cancelled by an early close. If showing 1 is closed by its button and showing 2 begins,
  // the timer of showing 1 arrives with token 1, finds 2 and does nothing.
  queue_.Post(f.openSeconds, Label(format, "end of showing"),
              [this, token] { EndShow(token, true); });
}

// The timer passes true and the close button false, so only a full showing pays the reward.
void AdNetwork::EndShow(std::uint64_t token, bool completed) {
  if (!showing_ || showToken_ != token) return;  // closed already, or destroyed on screen
  // The local pointer keeps the ad alive through its handlers while the screen is already free, so
  // a handler can show the next ad.
  std::shared_ptr<FullScreenAd> ad = std::move(showing_);
  showing_.reset();
  closing_ = false;
  // Taken off the ad before it is called, so it fires at most once and whatever it captured is
  // released afterwards.
  auto reward = std::move(ad->onReward_);
  ad->onReward_ = nullptr;
  if (completed && reward) {
    // The item is read at the end of the showing, though whether it is earned was settled in Show.
    const Reward item = settings_.reward.reward;
    RealtimeQueue::Fire(Label(ad->format_, "reward handler"), reward, item);
  }
  if (ad->destroyed_) return;
  RealtimeQueue::Fire(Label(ad->format_, "OnAdFullScreenContentClosed"),
                      ad->OnAdFullScreenContentClosed);
}

std::optional<AdNetwork::ShowingAdInfo> AdNetwork::ShowingAd() const {
  if (!showing_) return std::nullopt;
  return ShowingAdInfo{showing_->id_, showing_->format_, showing_->unitId_,
                       openedAt_,     closesAt_,         kTestAdLabel};
}

// closing_ makes repeated presses before the next queue run post a single close.
void AdNetwork::CloseShowingAd() {
  if (!showing_ || closing_) return;
  closing_ = true;
  const std::uint64_t token = showToken_;
  queue_.Post(0, Label(showing_->format_, "close button"),
              [this, token] { EndShow(token, false); });
}

void AdNetwork::ClickShowingAd() {
  if (!showing_) return;
  const AdFormat format = showing_->format_;
  PostAd(showing_->id_, 0, Label(format, "OnAdClicked"), [format](FullScreenAd& a) {
    RealtimeQueue::Fire(Label(format, "OnAdClicked"), a.OnAdClicked);
  });
}

// ---------------------------------------------------------------------------------------------
// Banners.

BannerView* AdNetwork::FindBanner(std::uint64_t bannerId) const {
  for (BannerView* v : banners_)
    if (v->id_ == bannerId && !v->destroyed_) return v;
  return nullptr;
}

void AdNetwork::Detach(BannerView& view) {
  std::erase(banners_, &view);
}

// Unlike PostAd this holds no reference to the view, so an fn that calls several handlers must
// look the view up again between them.
void AdNetwork::PostBanner(std::uint64_t bannerId, double delay, std::string who,
                           std::function<void(BannerView&)> fn) {
  queue_.Post(delay, who, [this, bannerId, fn = std::move(fn)] {
    if (BannerView* v = FindBanner(bannerId)) fn(*v);
  });
}

std::vector<AdNetwork::BannerInfo> AdNetwork::Banners() const {
  std::vector<BannerInfo> out;
  for (const BannerView* v : banners_) {
    if (v->destroyed_) continue;
    const int w = v->size_.width(), h = v->size_.height();
    const int W = screenWidth_, H = screenHeight_;
    // Starts from top centre and each case changes only what differs. A 320 x 50 banner on a 1280
    // x 720 screen gets x 480, with y 670 at the bottom and 335 in the centre.
    int x = (W - w) / 2, y = 0;
    switch (v->position_) {
      case AdPosition::Top:
        break;
      case AdPosition::Bottom:
        y = H - h;
        break;
      case AdPosition::TopLeft:
        x = 0;
        break;
      case AdPosition::TopRight:
        x = W - w;
        break;
      case AdPosition::BottomLeft:
        x = 0;
        y = H - h;
        break;
      case AdPosition::BottomRight:
        x = W - w;
        y = H - h;
        break;
      case AdPosition::Center:
        y = (H - h) / 2;
        break;
    }
    out.push_back({v->id_, v->unitId_, v->position_, x, y, w, h, v->IsVisible(), v->collapsible_,
                   kTestAdLabel});
  }
  return out;
}

void AdNetwork::ClickBanner(std::uint64_t bannerId) {
  BannerView* view = FindBanner(bannerId);
  if (!view || !view->IsVisible()) return;
  // Visibility was checked at the click; at delivery the view only has to exist.
  PostBanner(bannerId, 0, "ads: Banner click", [bannerId, this](BannerView& v) {
    RealtimeQueue::Fire("ads: Banner OnAdClicked", v.OnAdClicked);
    // The previous handler may have destroyed the view, so v must not be used from here on.
    if (BannerView* again = FindBanner(bannerId))
      RealtimeQueue::Fire("ads: Banner OnAdFullScreenContentOpened",
                          again->OnAdFullScreenContentOpened);
    if (BannerView* again = FindBanner(bannerId))
      RealtimeQueue::Fire("ads: Banner OnAdFullScreenContentClosed",
                          again->OnAdFullScreenContentClosed);
  });
}

// ---------------------------------------------------------------------------------------------
// App state.

int AdNetwork::Subscribe(std::function<void(AppState)> handler) {
  subscribers_.push_back({nextSubscriber_, std::move(handler)});
  // Ids only grow, so a newcomer cannot be mistaken for a subscriber that left.
  return nextSubscriber_++;
}

void AdNetwork::Unsubscribe(int id) {
  std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

// Subscribers are read at delivery, so one that joins between this call and the queue run is still
// told.
void AdNetwork::Raise(AppState state) {
  queue_.Post(0, "ads: app state", [this, state] {
    // A handler may subscribe or unsubscribe others: walk a copy, skip the ones that left.
    std::vector<Subscriber> now = subscribers_;
    for (auto& s : now) {
      // A handler removed by an earlier one in this walk is skipped; one added during the walk is
      // not in the copy and waits for the next state.
      const bool still = std::any_of(subscribers_.begin(), subscribers_.end(),
                                     [&](const Subscriber& x) { return x.id == s.id; });
      if (still) RealtimeQueue::Fire("ads: app state handler", s.handler, state);
    }
  });
}

BUSGAME_REGISTER_SYSTEM(AdNetwork, AdNetwork)

}  // namespace engine::ads
