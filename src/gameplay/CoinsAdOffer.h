#pragma once
// The level-complete panel's offer of a rewarded ad: when the completion paid, `button` shows,
// and watching the ad to its end pays the same coins again. The offer is taken once per level
// end (a second tap does nothing) and goes through the advertising facade's rewarded path.
// `notice` says what became of it: paid, no ad ready, closed before its end, or not shown; only
// the first pays, the others leave the coins as they were. The payment is made by the reward
// itself, so it lands even if the level is left while the ad is up.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
class Text;
}  // namespace engine

class MainAdsManager;

class CoinsAdOffer : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> button;  // hidden until offered
  engine::Ref<engine::Text> notice;

  static constexpr const char* kNoAd = "No ad is ready right now: your coins are as they were.";
  static constexpr const char* kClosedEarly =
      "The ad was closed before its end: your coins are as they were.";
  static constexpr const char* kNotShown =
      "The ad could not be shown: your coins are as they were.";

  // "Thank you for watching: +1500 coins."
  static std::string PaidText(int coins);

  // Shows the offer of `coins` (the flow controller, when the completion paid).
  void Offer(int coins);
  // The button: shows the rewarded ad, once per offer.
  void Watch();

  void OnDestroy() override;

  static void Describe(engine::TypeInfo<CoinsAdOffer>& t);

 private:
  // The ad's end without the reward: closed early, or not shown at all.
  void Ended();
  void Say(const std::string& text);
  void StopListening();

  int coins_ = 0;  // 0: nothing offered
  bool taken_ = false;
  bool settled_ = false;  // the reward came, or the ad's end was told
  bool notShown_ = false;
  engine::Ref<MainAdsManager> manager_;
  int closedId_ = 0, failedId_ = 0;
};
