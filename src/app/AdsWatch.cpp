/*
 * Each Render samples two conditions, time scale at 0 and the ad cover showing, and keeps the
 * start of the current stretch and the longest one; Healthy and Summary only read those values.
 */
#include "app/AdsWatch.h"

#include <algorithm>
#include <cstdio>

#include "ads/AdsController.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace {

// Follows one condition's current stretch and the longest one so far.
void Track(bool now, double t, double& since, double& longest) {
  // Only the first true sample sets the start: true from t = 10 to 14 gives a stretch of 4.
  if (now && since < 0) since = t;
  if (!now) since = -1;
  if (since >= 0) longest = std::max(longest, t - since);
}

}  // namespace

void AdsWatch::Render() {
  // Real time is needed, because game time stands still at scale 0.
  const double t = engine::Time::realtimeSinceStartup;
  Track(engine::Time::timeScale == 0.0f, t, zeroSince_, longestZero_);
  const AdsController* ads = AdsController::Instance.get();
  const engine::Object* cover = ads ? ads->BlackBackgroundImage.get() : nullptr;
  Track(cover && cover->activeInHierarchy(), t, coverSince_, longestCover_);
}

bool AdsWatch::Healthy() const {
  return longestZero_ <= kStuckSeconds && longestCover_ <= kStuckSeconds && !coverUp();
}

std::string AdsWatch::Summary() const {
  char buf[160];
  std::snprintf(buf, sizeof buf,
                "ads watch: %s: longest time scale 0 stretch %.1f s, longest cover %.1f s, "
                "cover %s",
                Healthy() ? "ok" : "STUCK", longestZero_, longestCover_,
                coverUp() ? "left up" : "down");
  return buf;
}
