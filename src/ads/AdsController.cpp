/*
 * Turns the game's ad requests into calls on MainAdsManager, once the checks on the manager, its
 * unit lists and the slots allow it. A direct show either displays an ad that is ready or requests
 * a load for a later call. The loading forms run Countdown_Main as a sequence, which may request a
 * load, waits, and then tries to show the ad. Rewarded calls hand their callbacks to the manager,
 * or run failed at once when no ad can be shown. The manager's shown and closed events come back
 * through the subscriptions made in OnEnable and switch the cover and the banners.
 */
#include "ads/AdsController.h"

#include <cstdio>

#include "ads/MainAdsManager.h"
#include "gameplay/SavedProgress.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kAltRemoved = "Alt SDK is removed from project, Please Add";

// Whole seconds as the countdown shows them: "5", "4", ...
std::string Seconds(float t) {
  char buf[32];
  // The countdown starts from an int and takes off 1 at a time, so there is no fraction to round:
  // 4.0f gives "4". snprintf keeps the text within the buffer.
  std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(t));
  return buf;
}

// True when index lies inside slots and that slot holds an ad. The range tests come first, so
// slots[index] is not read out of bounds: with two slots, -1 and 2 both give false.
template <class Ad>
bool Holds(const std::vector<std::shared_ptr<Ad>>& slots, int index) {
  return index >= 0 && index < static_cast<int>(slots.size()) && slots[index];
}

// Stricter than Holds: an ad can be present and still refuse to be shown, for example once it has
// expired. Holds runs first, so an empty slot is not dereferenced.
template <class Ad>
bool CanShow(const std::vector<std::shared_ptr<Ad>>& slots, int index) {
  return Holds(slots, index) && slots[index]->CanShowAd();
}

}  // namespace

void AdsController::Awake() {
  if (!Instance) {
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
  } else {
    // A later copy goes at the end of the frame and does nothing else meanwhile.
    engine::Destroy(gameObject());
    // Returning here also keeps the copy from writing its own TestMode into a manager.
    return;
  }
  if (MainAdsManager* manager = _mainAdsManager.get()) manager->_TestMode = TestMode;
  engine::KeyValueStore& store = engine().store();
  // Only a stored 1 means removed; another stored number sets the flag to false. Without the key
  // the flag keeps the value it already had.
  if (store.HasKey(SavedProgress::AdsRemoved))
    _adsRemoved = store.GetInt(SavedProgress::AdsRemoved) == 1;
}

// The cover and the banners follow the manager's full-screen events while the facade is
// enabled; the subscriptions end with it, so enabling it again does not subscribe twice.
void AdsController::OnEnable() {
  MainAdsManager* manager = _mainAdsManager.get();
  // A surplus copy lives on until the end of the frame, so it can still be enabled; the destroyed
  // test keeps it from subscribing as a second listener.
  if (!manager || gameObject().destroyed()) return;
  // The handlers hold a Ref instead of this and test it at each event, so an event that arrives
  // after the facade is gone does nothing.
  engine::Ref<AdsController> self(this);
  shownSubscription_ = manager->FullScreenAd_Shown.Subscribe([self] {
    if (AdsController* f = self.get()) f->HideActiveBanners_All();
  });
  closedSubscription_ = manager->FullScreenAd_Closed.Subscribe([self] {
    if (AdsController* f = self.get()) f->ShowActiveBanners_All();
  });
}

// Undoes OnEnable with the two saved ids. They go back to 0 even when the manager is already gone,
// and the next OnEnable stores new ones.
void AdsController::OnDisable() {
  if (MainAdsManager* manager = _mainAdsManager.get()) {
    manager->FullScreenAd_Shown.Unsubscribe(shownSubscription_);
    manager->FullScreenAd_Closed.Unsubscribe(closedSubscription_);
  }
  shownSubscription_ = closedSubscription_ = 0;
}

void AdsController::Start() {
  if (gameObject().destroyed()) return;
  // The panel stays hidden until Countdown_Main turns it on.
  _LoadingAdStuff._Timer_Panel->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// The game-facing calls.

void AdsController::ShowBannerAd_Main(int index) {
  ShowBanner_Main(index);
}

void AdsController::HideBannerAd_Main(int index) {
  HideBanner_Main(index);
}

void AdsController::HideAllBanners_Main() {
  const MainAdsManager* manager = _mainAdsManager.get();
  // Counts the configured banner units, not the banners on screen; without a manager the count is
  // 0. Each index goes through HideBanner_Main, so the checks made there apply here too.
  const int count = manager ? manager->_BannerAdUnit.size() : 0;
  for (int i = 0; i < count; ++i) HideBanner_Main(i);
}

// Returns without waiting; the ad of slot 0 appears, if at all, when the countdown ends.
void AdsController::ShowInterstitialAd_Loading_Main() {
  ShowInterstitial_Loading_Main(0);
}

// ---------------------------------------------------------------------------------------------
// Banners and interstitials.

void AdsController::ShowBanner_Main(int index) {
  // The switch is read on each call, so a change to _adsRemoved takes effect with the next one.
  if (_adsRemoved) return;
  if (MainAdsManager* manager = _mainAdsManager.get()) manager->Show_BannerAd(index);
}

void AdsController::HideBanner_Main(int index) {
  if (_adsRemoved) return;
  if (MainAdsManager* manager = _mainAdsManager.get()) manager->Hide_BannerAd(index);
}

void AdsController::DestroyBanner_Main(int index) {
  if (_adsRemoved) return;
  if (MainAdsManager* manager = _mainAdsManager.get()) manager->Destroy_BannerAd(index);
}

// Shows the ad or requests one, not both: when the slot is not ready, this call only asks for a
// load and does not wait for it. A later call can then show the ad.
void AdsController::ShowInterstitial_Main(int index) {
  MainAdsManager* manager = _mainAdsManager.get();
  if (!manager) return;
  // Tested before _adsRemoved, so an empty unit list is reported even when ads have been removed.
  if (manager->_InterstitialAdUnit.empty()) {
    PrintStatus("_InterstitialAdUnit is Null", true);
    return;
  }
  if (_adsRemoved) return;
  if (InterstitialCanShow(index)) {
    manager->ShowInterstitialAd(index);
  } else {
    manager->RequestAndLoadInterstitialAd(index);
  }
}

void AdsController::ShowInterstitialAd_Main() {
  ShowInterstitial_Main(0);
}

// Both refusals come before StartSequence, so with ads removed the panel does not open and the
// game is not paused for an interstitial.
void AdsController::ShowInterstitial_Loading_Main(int index) {
  const MainAdsManager* manager = _mainAdsManager.get();
  if (manager && manager->_InterstitialAdUnit.empty()) {
    PrintStatus("_InterstitialAdUnit is Null", true);
    return;
  }
  if (_adsRemoved) return;
  // The empty braces leave rewarded false, which selects the interstitial path of the countdown.
  StartSequence(Countdown_Main(index, {}));
}

// Runs when the manager reports a full-screen ad as shown. ShowActiveBanners_All is the
// counterpart on closing; without that second call the cover stays on.
void AdsController::HideActiveBanners_All() {
  if (MainAdsManager* manager = _mainAdsManager.get()) manager->HideActiveBanners();
  BlackBackgroundImage->SetActive(true);
}

void AdsController::ShowActiveBanners_All() {
  if (MainAdsManager* manager = _mainAdsManager.get()) manager->ShowActiveBanners();
  BlackBackgroundImage->SetActive(false);
}

// The second argument is ignored, so passing true for an error changes nothing in the output.
void AdsController::PrintStatus(const std::string& text, bool) {
  if (DebugMode) engine::Log::Info(text);
}

// The loading countdown. It counts real seconds, so it runs while it holds the time scale at 0;
// at its end the time scale is 1, whatever it was before.
engine::Sequence AdsController::Countdown_Main(int index, CountdownEnd end) {
  // index and end are taken by value, so they and the callbacks live in the coroutine for the
  // whole countdown, long after the starting call has returned.
  _LoadingAdStuff._Timer_Panel->SetActive(true);
  _LoadingAdStuff._BackGround->SetActive(_LoadingAdStuff.ShowBackground);
  // With PauseTimeScale off the scale is still written, as 1, so a countdown begun while the game
  // stood at 0 sets it moving again.
  engine::Time::timeScale = _LoadingAdStuff.PauseTimeScale ? 0.0f : 1.0f;
  // Used only up to the first wait. What runs after a co_await reads _mainAdsManager again,
  // because the manager can go away in between.
  MainAdsManager* manager = _mainAdsManager.get();
  // An ad that can no longer be shown (expired) is replaced, like an empty slot.
  if (manager && !end.rewarded && !InterstitialCanShow(index)) {
    manager->RequestAndLoadInterstitialAd(index);
  } else if (manager && end.rewarded) {
    // At most one load is requested here: for the rewarded slot if it is empty, otherwise for the
    // rewarded interstitial slot if that one is. With both filled, nothing is requested.
    if (!RewardedLoaded(index)) {
      manager->RequestAndLoadRewardedAd(index);
    } else if (!RewardedInterstitialLoaded(index)) {
      manager->RequestAndLoadRewarded_InterstitalAd(index);
    }
  }
  // Either rewarded format satisfies the wait, since ShowRewardedAd_Main can fall back from one to
  // the other. Capturing by reference works across the waits because index and end belong to the
  // coroutine itself.
  auto loaded = [&] {
    return end.rewarded ? RewardedLoaded(index) || RewardedInterstitialLoaded(index)
                        : InterstitialLoaded(index);
  };
  // With _CountdownTime 5 the display reads 5, 4, 3, 2, 1 for a second each, then 0. With
  // ShowWhenLoaded on and an ad arriving after 1.5 s, the test after the second wait ends the loop
  // about 2 s in. A time of 0 or less skips the loop and goes straight on to the ad.
  float t = static_cast<float>(_LoadingAdStuff._CountdownTime);
  while (t > 0) {
    _LoadingAdStuff._CountdownDisplay->text = Seconds(t);
    // The wait comes before the loaded test, so even an ad that was ready from the start is
    // preceded by one full second of countdown.
    co_await engine::WaitRealtime{1};
    if (_LoadingAdStuff.ShowWhenLoaded && loaded()) {
      t = 0;
    } else {
      t -= 1;
    }
  }
  _LoadingAdStuff._CountdownDisplay->text = "0";
  _LoadingAdStuff._Timer_Panel->SetActive(false);
  // Set before the ad is asked for: failed can run inside the rewarded call below and must already
  // find game time moving.
  engine::Time::timeScale = 1.0f;
  // A rewarded countdown leaves the choice of format, and the call to failed, to
  // ShowRewardedAd_Main. An interstitial that still cannot be shown is passed over without a
  // message.
  if (end.rewarded) {
    ShowRewardedAd_Main(index, end.reward, end.failed);
  } else if (InterstitialCanShow(index)) {
    // InterstitialCanShow is false without a manager, so _mainAdsManager is set whenever this line
    // is reached.
    _mainAdsManager->ShowInterstitialAd(index);
  }
}

// ---------------------------------------------------------------------------------------------
// Rewarded formats.

void AdsController::ShowRewardedAd_Main(int index, AdCallback reward, AdCallback failed) {
  // Prefers the rewarded ad, then a rewarded interstitial from the slot with the same index, and
  // gives up last. A missing manager or an empty _RewardedAdUnit list returns early without
  // running either callback.
  MainAdsManager* manager = _mainAdsManager.get();
  if (!manager) return;
  if (manager->_RewardedAdUnit.empty()) {
    PrintStatus("_RewardedAdUnit is Null", true);
    return;
  }
  if (RewardedCanShow(index)) {
    // Only one branch runs, so each callback is moved at most once.
    manager->ShowRewardedAd(index, std::move(reward), std::move(failed));
  } else if (!manager->_RewardedInterstitalAdUnit.empty() && RewardedInterstitialCanShow(index)) {
    // The empty or unusable rewarded slot is requested again before the fallback is shown, so that
    // a later call can use the preferred format.
    manager->RequestAndLoadRewardedAd(index);
    manager->ShowRewardedInterstitalAd(index, std::move(reward), std::move(failed));
  } else {
    // failed runs before this call returns, so a caller must have its own state ready before
    // asking for the ad.
    CallIfSet(failed);
    manager->RequestAndLoadRewarded_InterstitalAd(index);
  }
}

void AdsController::ShowRewarded_Loading_Main(int index, AdCallback reward, AdCallback failed) {
  const MainAdsManager* manager = _mainAdsManager.get();
  if (!manager) return;
  // Refused before the countdown starts, so the panel and the time scale stay untouched when there
  // is no rewarded unit to show.
  if (manager->_RewardedAdUnit.empty()) {
    PrintStatus("_RewardedAdUnit is Null", true);
    return;
  }
  // The true selects the rewarded path. Both callbacks travel inside the sequence and are handed
  // on only when the countdown ends.
  StartSequence(Countdown_Main(index, {true, std::move(reward), std::move(failed)}));
}

void AdsController::ShowRewardedInterstitialAd_Main(int index, AdCallback reward,
                                                    AdCallback failed) {
  MainAdsManager* manager = _mainAdsManager.get();
  if (!manager) return;
  if (manager->_RewardedInterstitalAdUnit.empty()) {
    PrintStatus("_RewardedInterstitialAdUnit is Null", true);
    return;
  }
  // There is no second format to fall back on here, unlike in ShowRewardedAd_Main: if this ad is
  // not ready, failed runs at once and a load is requested for a later call.
  if (RewardedInterstitialCanShow(index)) {
    manager->ShowRewardedInterstitalAd(index, std::move(reward), std::move(failed));
  } else {
    CallIfSet(failed);
    manager->RequestAndLoadRewarded_InterstitalAd(index);
  }
}

// The short form for slot 0. Three arguments select the indexed overload, so the call does not
// come back here.
void AdsController::ShowRewardedAd_Main(AdCallback reward, AdCallback failed) {
  ShowRewardedAd_Main(0, std::move(reward), std::move(failed));
}

void AdsController::ShowRewardedAd_Loading_Main(AdCallback reward, AdCallback failed) {
  ShowRewarded_Loading_Main(0, std::move(reward), std::move(failed));
}

void AdsController::ShowRewardedInterstitialAd_Main(AdCallback reward, AdCallback failed) {
  ShowRewardedInterstitialAd_Main(0, std::move(reward), std::move(failed));
}

// ---------------------------------------------------------------------------------------------
// Network-neutral forms.

void AdsController::HideAllBanners_ALL() {
  // HideAllBanners_Main is virtual, so an override of it sees this request as well.
  if (_mainAdsManager) HideAllBanners_Main();
}

// Works on slot 0 only. When that ad is not ready, its load is requested and the call ends without
// showing anything.
void AdsController::ShowInterstitialAd_All() {
  MainAdsManager* manager = _mainAdsManager.get();
  if (!manager) return;
  if (!manager->_InterstitialAdUnit.empty() && InterstitialCanShow(0)) {
    manager->ShowInterstitialAd(0);
  } else {
    manager->RequestAndLoadInterstitialAd(0);
    PrintStatus("Main Interstitial Ad Not Ready ", true);
  }
}

// Takes the same path as ShowRewardedAd_Main, including the fallback to a rewarded interstitial.
void AdsController::ShowRewardedAd_All(AdCallback reward, AdCallback failed) {
  ShowRewardedAd_Main(0, std::move(reward), std::move(failed));
}

void AdsController::ShowRewardedInterstitialAd_All(AdCallback reward, AdCallback failed) {
  ShowRewardedInterstitialAd_Main(0, std::move(reward), std::move(failed));
}

void AdsController::ShowInterstitialAd_Loading_All() {
  AltRemoved();
}

void AdsController::ShowRewardedAd_Loading_All(AdCallback, AdCallback) {
  AltRemoved();
}

void AdsController::ShowRewardedInterstitialAd_Loading_All(int, AdCallback, AdCallback) {
  AltRemoved();
}

// ---------------------------------------------------------------------------------------------
// The second network's forms.

void AdsController::AltRemoved() {
  // Goes through PrintStatus, so with DebugMode off a call to one of these forms leaves no trace
  // in the log.
  PrintStatus(kAltRemoved, true);
}

void AdsController::ShowBanner_Alt(int) {
  AltRemoved();
}

void AdsController::HideBanner_Alt(int) {
  AltRemoved();
}

void AdsController::DestroyBanner_Alt(int) {
  AltRemoved();
}

void AdsController::ShowInterstitialAd_Alt(int) {
  AltRemoved();
}

void AdsController::ShowInterstitialAd_Loading_Alt(int) {
  AltRemoved();
}

// Neither callback is run, so a caller must not wait for a reward or a failure from this form.
void AdsController::ShowRewardedAd_Alt(int, AdCallback, AdCallback) {
  AltRemoved();
}

void AdsController::ShowRewardedAd_Loading_Alt(int, AdCallback, AdCallback) {
  AltRemoved();
}

void AdsController::ShowRewardedInterstitialAd_Alt(int, AdCallback, AdCallback) {
  AltRemoved();
}

void AdsController::HideAllBanners_Alt() {
  AltRemoved();
}

void AdsController::ShowBannerAd_Alt(int index) {
  ShowBanner_Alt(index);
}

void AdsController::HideBannerAd_Alt(int index) {
  HideBanner_Alt(index);
}

// The argument 0 selects the overload that takes an index; without it the function would call
// itself.
void AdsController::ShowInterstitialAd_Alt() {
  ShowInterstitialAd_Alt(0);
}

void AdsController::ShowInterstitialAd_Loading_Alt() {
  ShowInterstitialAd_Loading_Alt(0);
}

void AdsController::ShowRewardedAd_Alt(AdCallback reward, AdCallback failed) {
  ShowRewardedAd_Alt(0, std::move(reward), std::move(failed));
}

void AdsController::ShowRewardedAd_Loading_Alt(AdCallback reward, AdCallback failed) {
  ShowRewardedAd_Loading_Alt(0, std::move(reward), std::move(failed));
}

void AdsController::ShowRewardedInterstitialAd_Alt(AdCallback reward, AdCallback failed) {
  ShowRewardedInterstitialAd_Alt(0, std::move(reward), std::move(failed));
}

void AdsController::ShowDebugger_Alt() {}

// ---------------------------------------------------------------------------------------------
// Test operations.

AdCallback AdsController::RewardCallback(void (AdsController::*test)()) {
  // The callback can run long after this call, once an ad has earned its reward, so it keeps a Ref
  // instead of this and does nothing when the facade is gone. The parentheses in (f->*test)() are
  // needed because a function call binds tighter than ->*.
  return [self = engine::Ref<AdsController>(this), test] {
    if (AdsController* f = self.get()) (f->*test)();
  };
}

void AdsController::Test_Reward() {
  PrintStatus("Reward Given", false);
}

void AdsController::Test_Reward_Alt() {
  PrintStatus("Reward Given Alt", false);
}

void AdsController::Test_Reward_All() {
  PrintStatus("Reward Given All", false);
}

void AdsController::Test_ShowReward_Main() {
  // nullptr becomes an empty AdCallback, which CallIfSet skips when no ad is ready.
  ShowRewardedAd_Main(0, RewardCallback(&AdsController::Test_Reward), nullptr);
}

void AdsController::Test_ShowRewardLoading_Main() {
  ShowRewarded_Loading_Main(0, RewardCallback(&AdsController::Test_Reward), nullptr);
}

void AdsController::Test_ShowRewardInter_Main() {
  ShowRewardedInterstitialAd_Main(0, RewardCallback(&AdsController::Test_Reward), nullptr);
}

// Calls the _Main form directly, which is also what ShowRewardedAd_All does; only the reward line
// differs from Test_ShowReward_Main.
void AdsController::Test_ShowReward_All() {
  ShowRewardedAd_Main(0, RewardCallback(&AdsController::Test_Reward_All), nullptr);
}

void AdsController::Test_ShowRewardedInsterstitialAd_All() {
  ShowRewardedInterstitialAd_Main(0, RewardCallback(&AdsController::Test_Reward_All), nullptr);
}

void AdsController::Test_ShowRewardedAd_Loading_All() {
  ShowRewardedAd_Loading_All(RewardCallback(&AdsController::Test_Reward_All), nullptr);
}

void AdsController::Test_ShowReward_Alt() {
  ShowRewardedAd_Alt(RewardCallback(&AdsController::Test_Reward_Alt));
}

void AdsController::Test_ShowRewardedAd_Loading_Alt() {
  ShowRewardedAd_Loading_Alt(RewardCallback(&AdsController::Test_Reward_Alt), nullptr);
}

void AdsController::Test_ShowRewardedInsterstitialAd_Alt() {
  ShowRewardedInterstitialAd_Alt(RewardCallback(&AdsController::Test_Reward_Alt));
}

// The facade outlives this load because Awake passed its object to DontDestroyOnLoad.
void AdsController::scenechange() {
  engine::SceneManager::LoadScene(1);
}

// ---------------------------------------------------------------------------------------------
// Slot queries.

bool AdsController::InterstitialLoaded(int index) const {
  // The Loaded queries ask only whether the slot holds an ad, while the CanShow queries also ask
  // the ad itself. The early end of the countdown relies on the first kind, the decision to show
  // an ad on the second.
  const MainAdsManager* m = _mainAdsManager.get();
  return m && Holds(m->_interstitialAd, index);
}

bool AdsController::InterstitialCanShow(int index) const {
  const MainAdsManager* m = _mainAdsManager.get();
  return m && CanShow(m->_interstitialAd, index);
}

bool AdsController::RewardedLoaded(int index) const {
  const MainAdsManager* m = _mainAdsManager.get();
  return m && Holds(m->_rewardedAd, index);
}

bool AdsController::RewardedCanShow(int index) const {
  const MainAdsManager* m = _mainAdsManager.get();
  return m && CanShow(m->_rewardedAd, index);
}

bool AdsController::RewardedInterstitialLoaded(int index) const {
  const MainAdsManager* m = _mainAdsManager.get();
  return m && Holds(m->_rewardedInterstitialAd, index);
}

bool AdsController::RewardedInterstitialCanShow(int index) const {
  const MainAdsManager* m = _mainAdsManager.get();
  return m && CanShow(m->_rewardedInterstitialAd, index);
}

// ---------------------------------------------------------------------------------------------

void AdsController::Describe(engine::TypeInfo<AdsController>& t) {
  // No operation registered below takes a callback, so controls wired in scenes reach the rewarded
  // forms through the Test_ operations.
  t.field("TestMode", &AdsController::TestMode);
  t.field("DebugMode", &AdsController::DebugMode);
  t.field("_mainAdsManager", &AdsController::_mainAdsManager);
  // The nested settings are registered one by one, each under a dotted name and with two member
  // pointers: the struct in the facade, then the field in the struct.
  t.field("_LoadingAdStuff._Timer_Panel", &AdsController::_LoadingAdStuff,
          &_loadingAdStuff::_Timer_Panel);
  t.field("_LoadingAdStuff._BackGround", &AdsController::_LoadingAdStuff,
          &_loadingAdStuff::_BackGround);
  t.field("_LoadingAdStuff._CountdownDisplay", &AdsController::_LoadingAdStuff,
          &_loadingAdStuff::_CountdownDisplay);
  t.field("_LoadingAdStuff._CountdownTime", &AdsController::_LoadingAdStuff,
          &_loadingAdStuff::_CountdownTime);
  t.field("_LoadingAdStuff.ShowWhenLoaded", &AdsController::_LoadingAdStuff,
          &_loadingAdStuff::ShowWhenLoaded);
  t.field("_LoadingAdStuff.ShowBackground", &AdsController::_LoadingAdStuff,
          &_loadingAdStuff::ShowBackground);
  t.field("_LoadingAdStuff.PauseTimeScale", &AdsController::_LoadingAdStuff,
          &_loadingAdStuff::PauseTimeScale);
  t.field("_adsRemoved", &AdsController::_adsRemoved);
  t.field("BlackBackgroundImage", &AdsController::BlackBackgroundImage);
  t.op("ShowBannerAd_Main", &AdsController::ShowBannerAd_Main);
  t.op("HideBannerAd_Main", &AdsController::HideBannerAd_Main);
  t.op("HideAllBanners_Main", &AdsController::HideAllBanners_Main);
  t.op("ShowInterstitialAd_Loading_Main", &AdsController::ShowInterstitialAd_Loading_Main);
  t.op("ShowBanner_Main", &AdsController::ShowBanner_Main);
  t.op("HideBanner_Main", &AdsController::HideBanner_Main);
  t.op("DestroyBanner_Main", &AdsController::DestroyBanner_Main);
  t.op("ShowInterstitial_Main", &AdsController::ShowInterstitial_Main);
  t.op("ShowInterstitialAd_Main", &AdsController::ShowInterstitialAd_Main);
  t.op("ShowInterstitial_Loading_Main", &AdsController::ShowInterstitial_Loading_Main);
  t.op("HideActiveBanners_All", &AdsController::HideActiveBanners_All);
  t.op("ShowActiveBanners_All", &AdsController::ShowActiveBanners_All);
  t.op("HideAllBanners_ALL", &AdsController::HideAllBanners_ALL);
  t.op("ShowInterstitialAd_All", &AdsController::ShowInterstitialAd_All);
  t.op("ShowInterstitialAd_Loading_All", &AdsController::ShowInterstitialAd_Loading_All);
  t.op("ShowBanner_Alt", &AdsController::ShowBanner_Alt);
  t.op("HideBanner_Alt", &AdsController::HideBanner_Alt);
  t.op("DestroyBanner_Alt", &AdsController::DestroyBanner_Alt);
  t.op("ShowBannerAd_Alt", &AdsController::ShowBannerAd_Alt);
  t.op("HideBannerAd_Alt", &AdsController::HideBannerAd_Alt);
  // The name is overloaded, so its address alone is ambiguous; the cast picks the form without
  // arguments, which passes index 0. The loading form below needs the same cast.
  t.op("ShowInterstitialAd_Alt",
       static_cast<void (AdsController::*)()>(&AdsController::ShowInterstitialAd_Alt));
  t.op("ShowInterstitialAd_Loading_Alt",
       static_cast<void (AdsController::*)()>(&AdsController::ShowInterstitialAd_Loading_Alt));
  t.op("HideAllBanners_Alt", &AdsController::HideAllBanners_Alt);
  t.op("ShowDebugger_Alt", &AdsController::ShowDebugger_Alt);
  t.op("Test_Reward", &AdsController::Test_Reward);
  t.op("Test_Reward_Alt", &AdsController::Test_Reward_Alt);
  t.op("Test_Reward_All", &AdsController::Test_Reward_All);
  t.op("Test_ShowReward_Main", &AdsController::Test_ShowReward_Main);
  t.op("Test_ShowRewardLoading_Main", &AdsController::Test_ShowRewardLoading_Main);
  t.op("Test_ShowRewardInter_Main", &AdsController::Test_ShowRewardInter_Main);
  t.op("Test_ShowReward_All", &AdsController::Test_ShowReward_All);
  t.op("Test_ShowRewardedInsterstitialAd_All",
       &AdsController::Test_ShowRewardedInsterstitialAd_All);
  t.op("Test_ShowRewardedAd_Loading_All", &AdsController::Test_ShowRewardedAd_Loading_All);
  t.op("Test_ShowReward_Alt", &AdsController::Test_ShowReward_Alt);
  t.op("Test_ShowRewardedAd_Loading_Alt", &AdsController::Test_ShowRewardedAd_Loading_Alt);
  t.op("Test_ShowRewardedInsterstitialAd_Alt",
       &AdsController::Test_ShowRewardedInsterstitialAd_Alt);
  t.op("scenechange", &AdsController::scenechange);
}

BUSGAME_REGISTER(AdsController)
