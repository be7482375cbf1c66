// The advertising manager's full-screen formats: interstitials, rewarded ads and rewarded
// interstitials, each a list of slots addressed by index. One full-screen ad is on screen at a
// time; a closed or failed ad is reloaded at once. The manager owns every ad in a slot and
// destroys it before the slot is loaded again; a slot has at most one load under way, and the
// slot whose ad is on screen is neither reloaded nor destroyed until that ad has closed.
#include <string>

#include "ads/MainAdsManager.h"
#include "platform/adsdk/AdRequest.h"

using engine::ads::AdError;
using engine::ads::AdValue;
using engine::ads::InterstitialAd;
using engine::ads::Reward;
using engine::ads::RewardedAd;
using engine::ads::RewardedInterstitialAd;

namespace {

constexpr const char* kInterstitialFormatLabel = ", Formate = Interstitial, Interstitial Ad Id = ";
constexpr const char* kRewardedFormatLabel = ", Formate = Rewarded video, Rewarded Ad Id = ";
constexpr const char* kRewardedInterstitialFormatLabel =
    ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = ";

std::string N(int i) {
  return std::to_string(i);
}

// A negative index fails first, and the size is cast so that both sides of the comparison are
// signed. Loading and showing test the id list but then index the ad list, so the ad list must be
// at least as long as the id list.
template <class Ad>
bool InRange(const std::vector<Ad>& slots, int i) {
  return i >= 0 && i < static_cast<int>(slots.size());
}

// Destroy comes before the release, because dropping this pointer alone does not end an ad that
// something else still shares. An empty slot is left as it is.
template <class Ad>
void EmptySlot(std::shared_ptr<Ad>& slot) {
  if (slot) slot->Destroy();
  slot.reset();
}

// The completion of a load that was given up or replaced: its ad is not kept.
template <class Ad>
void DropStale(const std::shared_ptr<Ad>& ad) {
  if (ad) ad->Destroy();
}

}  // namespace

// The lock shared by the formats: the show methods here ask it before showing, and ReshowBanners
// asks it before bringing banners back. It also covers the app-open flag, so an app-open ad blocks
// them as well.
bool MainAdsManager::AnyFullScreenAdShowing() const {
  return isShowingAppopen || isShowingInterstitial || isShowingRewarded ||
         isShowingRewardedInterstitial;
}

// ---------------------------------------------------------------------------------------------
// Interstitials.

void MainAdsManager::RequestAndLoadInterstitialAd(int i) {
  // Starts a load for slot i, and the completion fills the slot later. The ad is not shown on
  // arrival: ShowInterstitialAd has to be called again once the slot is full.
  if (LowRam() || NoUnit(_InterstitialAdUnit.empty(), "")) return;
  if (!InRange(InterstitialAdId, i)) {
    PrintStatus("_interstitialAd " + N(i) + " is Out of bound", true);
    return;
  }
  // A reason means no load. The question has to come before EmptySlot, which would otherwise
  // destroy an ad that is still on screen.
  if (auto why = interstitialLoads_.WhyNotLoad(i)) {
    PrintStatus("Interstitial ad " + N(i) + " " + *why, false);
    return;
  }
  EmptySlot(_interstitialAd[i]);
  // The ticket ties the completion to this load. If the load with ticket 7 has been replaced by
  // one with ticket 8, the completion holding 7 is turned away by Finish and its ad destroyed, so
  // it cannot overwrite the newer one.
  const std::uint64_t ticket = interstitialLoads_.Begin(i);
  InterstitialAd::Load(
      InterstitialAdId[i], {},
      OnManager([i, ticket](MainAdsManager& m, const std::shared_ptr<InterstitialAd>& ad,
                            const std::optional<AdError>& error) {
        // Finish is asked before the error is looked at, so a failed load is ended as well. The
        // failure branches below leave the slot empty and do not retry; the next
        // ShowInterstitialAd requests again.
        if (!m.interstitialLoads_.Finish(i, ticket)) return DropStale(ad);
        if (error) {
          m.PrintStatus(
              "Interstitial ad " + N(i) + " failed to load an ad with error : " + error->ToString(),
              true);
          return;
        }
        if (!ad) {
          m.PrintStatus("Unexpected error: Interstitial ad  " + N(i) +
                            " load event fired with null ad and null error.",
                        true);
          return;
        }
        m._interstitialAd[i] = ad;
        m.AttachInterstitialHandlers(i);
      }));
}

// Needs a filled slot, so it runs only after the completion has stored the ad. The handlers
// capture the index and not the ad, so an ad does not keep itself alive through its own callbacks.
void MainAdsManager::AttachInterstitialHandlers(int i) {
  InterstitialAd& ad = *_interstitialAd[i];
  ad.OnAdPaid = OnManager([i](MainAdsManager& m, const AdValue& value) {
    m.SendPaidRecord(value, kInterstitialFormatLabel, m.InterstitialAdId[i]);
  });
  ad.OnAdClicked = OnManager(
      [i](MainAdsManager& m) { m.PrintStatus("Interstitial ad " + N(i) + "was clicked.", false); });
  ad.OnAdFullScreenContentOpened =
      OnManager([](MainAdsManager& m) { m.isShowingInterstitial = true; });
  ad.OnAdFullScreenContentClosed = OnManager([i](MainAdsManager& m) {
    // Must run before the reload, because a slot still marked as on screen is refused by
    // WhyNotLoad.
    m.interstitialLoads_.ClearOnScreen();
    m.RequestAndLoadInterstitialAd(i);
    m.PrintStatus("Interstitial ad " + N(i) + " full screen content closed. ", false);
    // Lowered before the event, so a listener that asks AnyFullScreenAdShowing is not told that
    // this interstitial is still up.
    m.isShowingInterstitial = false;
    m.FullScreenAd_Closed.Raise();
  });
  // ShowInterstitialAd raises FullScreenAd_Shown without waiting for the ad to open, so a failed
  // opening raises FullScreenAd_Closed to end what that event began.
  ad.OnAdFullScreenContentFailed = OnManager([i](MainAdsManager& m, const AdError& error) {
    m.interstitialLoads_.ClearOnScreen();
    m.RequestAndLoadInterstitialAd(i);
    m.PrintStatus("Interstitial ad " + N(i) +
                      " failed to open full screen content with error : " + error.ToString(),
                  true);
    m.isShowingInterstitial = false;
    m.FullScreenAd_Closed.Raise();
  });
}

// Shows slot i if its ad is ready, and otherwise requests a load for a later call. While another
// full-screen ad is up the request is only logged, not queued.
void MainAdsManager::ShowInterstitialAd(int i) {
  if (LowRam() || NoUnit(_InterstitialAdUnit.empty(), "_InterstitialAdUnit is Null")) return;
  if (AnyFullScreenAdShowing()) {
    PrintStatus("AnyFullScreenAdShowing == true", false);
  } else if (!InRange(InterstitialAdId, i)) {
    PrintStatus("Interstitial Ad " + N(i) + " is Out of bound", true);
  } else if (_interstitialAd[i] && _interstitialAd[i]->CanShowAd()) {
    _interstitialAd[i]->Show();
    interstitialLoads_.SetOnScreen(i);
    // Set here without waiting for the opened event, so a second show call made in between is
    // already refused.
    isShowingInterstitial = true;
    FullScreenAd_Shown.Raise();
  } else {
    RequestAndLoadInterstitialAd(i);
    PrintStatus("Interstitial ad " + N(i) + " is not ready yet.", false);
  }
}

void MainAdsManager::DestroyInterstitialAd(int i) {
  if (LowRam() || NoUnit(_InterstitialAdUnit.empty(), "_InterstitialAdUnit is Null")) return;
  // An ad on screen is left alone. A load under way is not cancelled, so its ad can still fill the
  // slot afterwards.
  if (InRange(_interstitialAd, i) && !interstitialLoads_.OnScreen(i)) {
    EmptySlot(_interstitialAd[i]);
  }
}

// ---------------------------------------------------------------------------------------------
// Rewarded ads.

void MainAdsManager::RequestAndLoadRewardedAd(int i) {
  if (LowRam() || NoUnit(_RewardedAdUnit.empty(), "_RewardedAdUnit is Null")) return;
  if (!InRange(RewardedAdId, i)) {
    PrintStatus("Rewarded Ad " + N(i) + " is Out of bound", true);
    return;
  }
  // Rewarded ads have their own load tracker, so rewarded slot 0 and interstitial slot 0 can load
  // at the same time.
  if (auto why = rewardedLoads_.WhyNotLoad(i)) {
    PrintStatus("Rewarded ad " + N(i) + " " + *why, false);
    return;
  }
  EmptySlot(_rewardedAd[i]);
  const std::uint64_t ticket = rewardedLoads_.Begin(i);
  RewardedAd::Load(
      RewardedAdId[i], {},
      OnManager([i, ticket](MainAdsManager& m, const std::shared_ptr<RewardedAd>& ad,
                            const std::optional<AdError>& error) {
        if (!m.rewardedLoads_.Finish(i, ticket)) return DropStale(ad);
        if (error) {
          m.PrintStatus("Rewarded ad failed to load an ad with error : " + error->ToString(), true);
          return;
        }
        if (!ad) {
          m.PrintStatus(
              "Unexpected error: Rewarded load event fired with null ad and null "
              "error.",
              true);
          return;
        }
        m._rewardedAd[i] = ad;
        m.AttachRewardedHandlers(i);
      }));
}

void MainAdsManager::AttachRewardedHandlers(int i) {
  RewardedAd& ad = *_rewardedAd[i];
  ad.OnAdPaid = OnManager([i](MainAdsManager& m, const AdValue& value) {
    m.SendPaidRecord(value, kRewardedFormatLabel, m.RewardedAdId[i]);
  });
  ad.OnAdClicked =
      OnManager([](MainAdsManager& m) { m.PrintStatus("Rewarded ad was clicked.", false); });
  ad.OnAdFullScreenContentOpened = OnManager([](MainAdsManager& m) {
    m.isShowingRewarded = true;
    m.PrintStatus("Rewarded ad full screen content opened.", false);
  });
  ad.OnAdFullScreenContentClosed = OnManager([i](MainAdsManager& m) {
    m.rewardedLoads_.ClearOnScreen();
    m.isShowingRewarded = false;
    // Unlike for interstitials, the event comes before the reload, so the slot still holds the ad
    // that has just closed when the listeners are called.
    m.FullScreenAd_Closed.Raise();
    m.RequestAndLoadRewardedAd(i);
    m.PrintStatus("Rewarded ad full screen content closed.", false);
  });
  // The failed callback given to ShowRewardedAd does not run here; a caller learns of an ad that
  // could not open from RewardedAd_FailedToShow, which is raised before FullScreenAd_Closed.
  ad.OnAdFullScreenContentFailed = OnManager([i](MainAdsManager& m, const AdError& error) {
    m.rewardedLoads_.ClearOnScreen();
    m.isShowingRewarded = false;
    m.RewardedAd_FailedToShow.Raise();
    m.FullScreenAd_Closed.Raise();
    m.RequestAndLoadRewardedAd(i);
    m.PrintStatus("Rewarded ad failed to open full screen content with error : " + error.ToString(),
                  true);
  });
}

// Runs failed for an index out of range or an ad that is not ready, and passes reward on to the ad
// otherwise. When LowRam() holds, there are no units or another ad is on screen, neither callback
// runs.
void MainAdsManager::ShowRewardedAd(int i, AdCallback reward, AdCallback failed) {
  if (LowRam() || NoUnit(_RewardedAdUnit.empty(), "_RewardedAdUnit is Null")) return;
  if (AnyFullScreenAdShowing()) {
    PrintStatus("AnyFullScreenAdShowing == true", false);
  } else if (!InRange(RewardedAdId, i)) {
    CallIfSet(failed);
  } else if (_rewardedAd[i] && _rewardedAd[i]->CanShowAd()) {
    _rewardedAd[i]->Show([reward](const Reward&) { CallIfSet(reward); });
    rewardedLoads_.SetOnScreen(i);
    isShowingRewarded = true;
    FullScreenAd_Shown.Raise();
  } else {
    CallIfSet(failed);
    // The load serves a later call; this one has already been answered through failed.
    RequestAndLoadRewardedAd(i);
  }
}

void MainAdsManager::DestroyRewardedlAd(int i) {
  if (LowRam() || NoUnit(_RewardedAdUnit.empty(), "_RewardedAdUnit is Null")) return;
  // As for interstitials, only the stored ad is given up; the tracker is asked but not changed.
  if (InRange(_rewardedAd, i) && !rewardedLoads_.OnScreen(i)) {
    EmptySlot(_rewardedAd[i]);
  }
}

// ---------------------------------------------------------------------------------------------
// Rewarded interstitials.

void MainAdsManager::RequestAndLoadRewarded_InterstitalAd(int i) {
  if (LowRam() || NoUnit(_RewardedInterstitalAdUnit.empty(), "_RewardedInterstitalAdUnit is Null"))
    return;
  // An index out of range ends here without a log line, unlike in the other two formats.
  if (!InRange(RewardedInterstitialAdId, i)) return;
  if (auto why = rewardedInterstitialLoads_.WhyNotLoad(i)) {
    PrintStatus("Rewarded interstitial ad " + N(i) + " " + *why, false);
    return;
  }
  // From here until the completion stores a new ad the slot is empty, so a show request in between
  // is answered with failed.
  EmptySlot(_rewardedInterstitialAd[i]);
  const std::uint64_t ticket = rewardedInterstitialLoads_.Begin(i);
  RewardedInterstitialAd::Load(
      RewardedInterstitialAdId[i], {},
      OnManager([i, ticket](MainAdsManager& m, const std::shared_ptr<RewardedInterstitialAd>& ad,
                            const std::optional<AdError>& error) {
        if (!m.rewardedInterstitialLoads_.Finish(i, ticket)) return DropStale(ad);
        if (error) {
          m.PrintStatus("RewardedInterstital ad failed to load with error: " + error->message,
                        true);
          return;
        }
        if (!ad) {
          m.PrintStatus("RewardedInterstital ad failed to load.", true);
          return;
        }
        m._rewardedInterstitialAd[i] = ad;
        m.AttachRewardedInterstitialHandlers(i);
      }));
}

void MainAdsManager::AttachRewardedInterstitialHandlers(int i) {
  RewardedInterstitialAd& ad = *_rewardedInterstitialAd[i];
  ad.OnAdPaid = OnManager([i](MainAdsManager& m, const AdValue& value) {
    m.SendPaidRecord(value, kRewardedInterstitialFormatLabel, m.RewardedInterstitialAdId[i]);
  });
  ad.OnAdClicked = OnManager(
      [](MainAdsManager& m) { m.PrintStatus("Rewarded interstitial ad was clicked.", false); });
  ad.OnAdFullScreenContentOpened = OnManager([](MainAdsManager& m) {
    m.isShowingRewardedInterstitial = true;
    m.PrintStatus("Rewarded interstitial ad full screen content opened.", false);
  });
  ad.OnAdFullScreenContentClosed = OnManager([i](MainAdsManager& m) {
    // The order carries the rules: the on-screen mark goes first so that the reload is accepted,
    // then the flag so that listeners see this format as closed, then the event, and the reload
    // last.
    m.rewardedInterstitialLoads_.ClearOnScreen();
    m.isShowingRewardedInterstitial = false;
    m.FullScreenAd_Closed.Raise();
    m.RequestAndLoadRewarded_InterstitalAd(i);
    m.PrintStatus("Rewarded interstitial ad full screen content closed.", false);
  });
  ad.OnAdFullScreenContentFailed = OnManager([i](MainAdsManager& m, const AdError& error) {
    m.rewardedInterstitialLoads_.ClearOnScreen();
    m.isShowingRewardedInterstitial = false;
    // The same event as for rewarded ads, raised without an argument, so a listener cannot tell
    // from it which of the two formats failed.
    m.RewardedAd_FailedToShow.Raise();
    m.FullScreenAd_Closed.Raise();
    m.RequestAndLoadRewarded_InterstitalAd(i);
    m.PrintStatus("Rewarded interstitial ad failed to open full screen content with error : " +
                      error.ToString(),
                  true);
  });
}

void MainAdsManager::ShowRewardedInterstitalAd(int i, AdCallback reward, AdCallback failed) {
  if (LowRam() || NoUnit(_RewardedInterstitalAdUnit.empty(), "_RewardedInterstitalAdUnit is Null"))
    return;
  if (AnyFullScreenAdShowing()) {
    PrintStatus("AnyFullScreenAdShowing == true", false);
  } else if (!InRange(RewardedInterstitialAdId, i)) {
    CallIfSet(failed);
    RequestAndLoadRewarded_InterstitalAd(i);
    PrintStatus("Rewarded_Interstitalad is not ready yet, failed.", false);
  } else if (_rewardedInterstitialAd[i] && _rewardedInterstitialAd[i]->CanShowAd()) {
    _rewardedInterstitialAd[i]->Show([reward](const Reward&) { CallIfSet(reward); });
    rewardedInterstitialLoads_.SetOnScreen(i);
    isShowingRewardedInterstitial = true;
    FullScreenAd_Shown.Raise();
    // Sent only when an ad was handed to Show; refused requests and slots that are not ready send
    // no show record.
    SendShowRecord(", Ad Type = RewardedInterstitial ",
                   ", RewardedInterstitial Ad Id = " + RewardedInterstitialAdId[i]);
  } else {
    CallIfSet(failed);
    RequestAndLoadRewarded_InterstitalAd(i);
  }
}

void MainAdsManager::DestroyRewarded_InterstitalAd(int i) {
  if (LowRam() || NoUnit(_RewardedInterstitalAdUnit.empty(), "_RewardedInterstitalAdUnit is Null"))
    return;
  if (InRange(_rewardedInterstitialAd, i) && !rewardedInterstitialLoads_.OnScreen(i)) {
    EmptySlot(_rewardedInterstitialAd[i]);
  }
}
