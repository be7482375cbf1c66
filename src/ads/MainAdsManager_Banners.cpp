// The advertising manager's banners: one view per banner unit, loaded on the first show and
// visible by itself once loaded; hidden and remembered while a full-screen ad is on screen, and
// shown again half a second of real time after it closes.
#include <algorithm>
#include <cctype>
#include <string>

#include "ads/MainAdsManager.h"
#include "platform/adsdk/AdRequest.h"

using engine::ads::AdError;
using engine::ads::AdValue;
using engine::ads::BannerView;

namespace {

constexpr const char* kBannerFormatLabel = ", Formate = Banner, Banner Ad Id = ";

std::string N(int i) {
  return std::to_string(i);
}

// An empty string counts as blank too, because all_of is true for an empty range.
bool IsNullOrWhiteSpace(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

// Builds a fresh view for unit i and starts its load; no Show call is needed, as a loaded banner
// appears by itself. An existing view is replaced, so a hidden banner that has already loaded is
// brought back through Show_BannerAd instead.
void MainAdsManager::LoadAndShow_BannerAd(int i) {
  PrintStatus("_Banner LoadAndShow called ", false);
  if (LowRam() || NoUnit(_BannerAdUnit.empty(), "_BannerAdUnit " + N(i) + " is Null")) return;
  if (i < 0 || i >= static_cast<int>(_bannerViews.size())) {
    PrintStatus("Index for _bannerViews " + N(i) + " is Out of Bound", true);
    return;
  }
  // Has to come before the flag is set below: Destroy_BannerAd clears _bannerShowing[i], which
  // Show_BannerAd may have just set to true.
  if (_bannerViews[i]) {
    Destroy_BannerAd(i);
    PrintStatus("Destroying _bannerViews [" + N(i) + "] is not null", false);
  }
  _bannerAd& unit = _BannerAdUnit[i];
  _bannerViews[i] = std::make_unique<BannerView>(_BannerAdId[i], unit._AdSize(), unit._AdPosition);
  _bannerShowing[i] = true;
  // The handlers go on before LoadAd, so that no event of the load can arrive without a receiver.
  AttachBannerHandlers(i);
  engine::ads::AdRequest request;
  if (unit.adSize == BannerAdSize::collapsible) {
    request.AddExtra("collapsible", "bottom");
    request.AddExtra("collapsible_request_id", _BannerAdId[i]);
  }
  _bannerViews[i]->LoadAd(request);
}

// Needs a view in slot i. The handlers capture the index and reach the view and its flags through
// the manager they are handed.
void MainAdsManager::AttachBannerHandlers(int i) {
  BannerView& view = *_bannerViews[i];
  view.OnBannerAdLoaded = OnManager([i](MainAdsManager& m) {
    m._bannerLoaded[i] = true;
    // Hidden by the game while it loaded: it stays hidden.
    if (!m._bannerShowing[i]) m._bannerViews[i]->Hide();
  });
  view.OnBannerAdLoadFailed = OnManager([i](MainAdsManager& m, const AdError& error) {
    m._bannerLoaded[i] = false;
    m.PrintStatus("_bannerViews " + N(i) + " Banner ad failed to load with error: " + error.message,
                  true);
  });
  view.OnAdPaid = OnManager([i](MainAdsManager& m, const AdValue& value) {
    m.SendPaidRecord(value, kBannerFormatLabel, m._BannerAdId[i]);
  });
  view.OnAdClicked = OnManager([i](MainAdsManager& m) {
    m.PrintStatus("_bannerViews " + N(i) + " Banner ad recorded a click.", false);
  });
  view.OnAdFullScreenContentOpened = OnManager([i](MainAdsManager& m) {
    m.PrintStatus("_bannerViews " + N(i) + " Banner view full screen content opened.", false);
  });
  view.OnAdFullScreenContentClosed = OnManager([i](MainAdsManager& m) {
    m.PrintStatus("_bannerViews " + N(i) + " Banner view full screen content closed.", false);
  });
}

// Shows a loaded banner at once, or starts a load whose banner appears on arrival. Calls made
// before the start-up keep each index once: asking for 0, 2 and 0 leaves 0 and 2 in
// bannersWanted_.
void MainAdsManager::Show_BannerAd(int i) {
  if (!started_) {
    // Asked before the start-up has configured the units: kept, and shown once they exist.
    if (std::find(bannersWanted_.begin(), bannersWanted_.end(), i) == bannersWanted_.end())
      bannersWanted_.push_back(i);
    return;
  }
  if (!CanShowBanner(i)) {
    PrintStatus("CanShowBanner", false);
    return;
  }
  // A view that exists but has not loaded, for example one hidden while loading, takes the other
  // branch and is replaced by a new load.
  if (_bannerViews[i] && _bannerLoaded[i]) {
    _bannerViews[i]->Show();
    _bannerShowing[i] = true;
    SendShowRecord(", Ad Type = Banner ", kBannerFormatLabel + _BannerAdId[i]);
  } else {
    _bannerShowing[i] = true;
    LoadAndShow_BannerAd(i);
  }
}

// The guard shared by CanShowBanner and CanHideBanner. The range test must precede the id test,
// which indexes _BannerAdId; the range is that of _bannerViews, so the id list must be at least as
// long.
bool MainAdsManager::BannerAddressable(int i) {
  if (LowRam() || NoUnit(_BannerAdUnit.empty(), "_BannerAdUnit is Null")) return false;
  if (i < 0 || i >= static_cast<int>(_bannerViews.size())) {
    PrintStatus("_bannerViews " + N(i) + " is Out of bound", true);
    return false;
  }
  if (IsNullOrWhiteSpace(_BannerAdId[i])) {
    PrintStatus("_BannerAdId is IsNullOrWhiteSpace", true);
    return false;
  }
  return true;
}

// Refuses a banner that is already showing, and one remembered for a full-screen ad, so a show
// request made during the ad cannot put it on screen.
bool MainAdsManager::CanShowBanner(int i) {
  PrintStatus("_Banner Show called", false);
  if (!BannerAddressable(i)) return false;
  if (_bannerShowing[i]) {
    PrintStatus("_bannerShowing true _bannerShowing[index] is True", false);
    return false;
  }
  if (_bannerShowingForAllADs[i]) {
    PrintStatus("_bannerShowingForAllADs true_bannerShowingForAllADs[index] is True", false);
    return false;
  }
  PrintStatus("_bannerViews " + N(i) + " CanShowBanner is returned true", false);
  return true;
}

void MainAdsManager::Hide_BannerAd(int i) {
  if (!started_) {
    // Withdraws a show request kept before the start-up; an index that was not asked for changes
    // nothing.
    std::erase(bannersWanted_, i);
    return;
  }
  PrintStatus("_Banner Hide called", false);
  if (CanHideBanner(i)) {
    // Matters for a banner still loading too: the load handler reads this flag and hides the view
    // on arrival.
    _bannerShowing[i] = false;
    _bannerShowingForAllADs[i] = false;
    PrintStatus("_bannerShowing[" + N(i) + "] is False", false);
    if (_bannerViews[i]) _bannerViews[i]->Hide();
  } else {
    // The line reports the guard's answer by asking it again, so its lines appear twice.
    const bool again = CanHideBanner(i);
    PrintStatus("CanHideBanner[" + N(i) + "] is " + (again ? "True" : "False"), false);
  }
}

bool MainAdsManager::CanHideBanner(int i) {
  if (!BannerAddressable(i)) return false;
  if (_bannerShowing[i]) {
    PrintStatus("_bannerViews " + N(i) + " CanHideBanner is returned true", false);
    return true;
  }
  PrintStatus("_bannerShowing false _bannerShowing[index] is False", false);
  return false;
}

// Clearing both flags keeps a destroyed banner from returning, since ReshowBanners then finds
// nothing remembered for it.
void MainAdsManager::Destroy_BannerAd(int i) {
  PrintStatus("_Banner Destroy Called", false);
  if (LowRam() || NoUnit(_BannerAdUnit.empty(), "_BannerAdUnit " + N(i) + " is Null")) return;
  if (i < 0 || i >= static_cast<int>(_bannerViews.size())) {
    PrintStatus("_bannerViews " + N(i) + " is Out of bound", true);
    return;
  }
  if (_bannerViews[i]) _bannerViews[i]->Destroy();
  _bannerViews[i].reset();
  _bannerLoaded[i] = false;
  _bannerShowing[i] = false;
  _bannerShowingForAllADs[i] = false;
}

void MainAdsManager::HideActiveBanners() {
  PrintStatus("HideActiveBanners", false);
  ++reshowGeneration_;  // a re-show still waiting ends without showing anything
  if (!unitsConfigured_) {
    PrintStatus("_BannerAdId is null", true);
    return;
  }
  // A second call before the re-show finds the banners no longer showing and skips them, so the
  // flags remembered by the first call survive.
  for (int i = 0; i < static_cast<int>(_bannerShowing.size()); ++i) {
    if (!_bannerShowing[i]) continue;
    _bannerShowingForAllADs[i] = true;
    Hide_BannerAdForADs(i);
  }
}

void MainAdsManager::Hide_BannerAdForADs(int i) {
  PrintStatus("_Banner Hide called", false);
  if (CanHideBanner(i)) {
    _bannerShowing[i] = false;  // the remembered flag stays set
    if (_bannerViews[i]) _bannerViews[i]->Hide();
  } else {
    PrintStatus("CanHideBanner " + N(i) + " is False", false);
  }
}

void MainAdsManager::ShowActiveBanners() {
  StartSequence(ReshowBanners(reshowGeneration_));
}

// The generation is kept by value across the wait. If it is 4 when ShowActiveBanners runs and
// HideActiveBanners makes it 5 within the half second, the two differ and the sequence ends; the
// remembered flags stay set for the next re-show.
engine::Sequence MainAdsManager::ReshowBanners(std::uint64_t generation) {
  co_await engine::WaitRealtime{0.5};
  if (generation != reshowGeneration_) co_return;  // another full-screen ad started meanwhile
  // Ending here also leaves the remembered flags set, so a later ShowActiveBanners can still bring
  // the banners back.
  if (AnyFullScreenAdShowing()) {
    PrintStatus("AnyFullScreenAdShowing returned False, means Full Screen Already Active", false);
    co_return;
  }
  for (int i = 0; i < static_cast<int>(_bannerShowingForAllADs.size()); ++i) {
    if (!_bannerShowingForAllADs[i]) continue;
    // Cleared before the call, because CanShowBanner refuses a banner while this flag is set.
    _bannerShowingForAllADs[i] = false;
    Show_BannerAd(i);
  }
}
