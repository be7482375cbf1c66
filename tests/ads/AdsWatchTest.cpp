// The autopilot's ads watch: a loading countdown's few seconds at time scale 0 and a full-screen
// ad's cover are fine; a time scale left at 0 or a cover left up is reported as stuck.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdsRig.h"
#include "app/AdsWatch.h"
#include "platform/core/Time.h"

namespace {

using ads_test::AdsRig;
using testing_support::World;

struct WatchCase {
  const char* what;
  double timeScaleZero;  // real seconds at time scale 0
  double coverUp;        // real seconds with the cover up
  bool coverLeftUp;
  bool healthy;
};

TEST(AdsWatch, ReportsATimeScaleOrACoverThatStaysTooLong) {
  for (const WatchCase& c : {WatchCase{"a countdown and an ad", 5, 5, false, true},
                             WatchCase{"time scale stuck", 25, 0, false, false},
                             WatchCase{"cover stuck", 0, 25, false, false},
                             WatchCase{"cover left up at the end", 0, 1, true, false}}) {
    SCOPED_TRACE(c.what);
    World w;
    AdsRig rig(w);
    rig.Start();
    auto& watch =
        static_cast<AdsWatch&>(w.engine().OwnSystem(std::make_unique<AdsWatch>(w.engine())));
    engine::Time::timeScale = 0;
    w.RunRealtime(c.timeScaleZero);
    engine::Time::timeScale = 1;
    rig.cover.SetActive(true);
    w.RunRealtime(c.coverUp);
    rig.cover.SetActive(c.coverLeftUp);
    w.Frames(1);
    EXPECT_EQ(watch.Healthy(), c.healthy) << watch.Summary();
    EXPECT_EQ(watch.Summary().find("ads watch: ok"), c.healthy ? 0 : std::string::npos);
  }
}

}  // namespace
