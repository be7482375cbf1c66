// The mid-route cut scene of each mode and level: how long the bus is held, how long the screen
// is black in all, and when each message, cut-scene object and music change shows, counted from
// the frame the bus enters the volume.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gameplay/GameManagr_ForBus.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "support/RouteScene.h"
#include "support/World.h"

namespace {

using testing::UnorderedElementsAreArray;
using testing_support::RouteScene;
using testing_support::Timeline;
using testing_support::World;

std::string Seconds(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", std::round(t * 100) / 100);
  return buf;
}

// The spans in which probe `name` read `value`, as "<name> <from>-<to>" in seconds after t0.
std::vector<std::string> Spans(const Timeline& timeline, const std::string& name,
                               const std::string& value, double t0, double end) {
  std::vector<std::string> out;
  double since = -1;
  for (const Timeline::Event& e : timeline.events()) {
    if (e.what.rfind(name + "=", 0) != 0) continue;
    const bool on = e.what == name + "=" + value;
    if (on && since < 0) since = e.time;
    if (!on && since >= 0) {
      out.push_back(name + " " + Seconds(since - t0) + "-" + Seconds(e.time - t0));
      since = -1;
    }
  }
  if (since >= 0) out.push_back(name + " " + Seconds(since - t0) + "-" + Seconds(end - t0));
  return out;
}

double Total(const std::vector<std::string>& spans) {
  double total = 0;
  for (const std::string& s : spans) {
    double from = 0, to = 0;
    std::sscanf(s.c_str() + s.rfind(' ') + 1, "%lf-%lf", &from, &to);
    total += to - from;
  }
  return total;
}

struct Row {
  int mode, level;
  double held;                     // seconds until the bus drives again
  double black;                    // seconds of black screen in all
  std::vector<std::string> shows;  // spans of messages and cut-scene objects, music changes
};

TEST(MidCutScene, ByModeAndLevel) {
  const std::vector<Row> rows = {
      {1, 1, 39, 4, {"shot 0 2-39", "music 0.00 at 2", "music 0.20 at 37"}},
      {1, 2, 22, 4, {"shot 0 2-22", "music 0.00 at 2", "music 0.20 at 20"}},
      {1, 3, 19, 4, {"shot 0 2-19", "music 0.00 at 2", "music 0.20 at 17"}},
      {1, 4, 4, 4, {"shot 0 2-4"}},
      {1, 5, 4, 4, {"shot 0 2-4"}},
      {2, 1, 19, 4, {"shot 0 2-19"}},
      {2, 2, 19, 4, {"shot 0 2-19", "message 5 2-17"}},
      {2, 3, 14, 4, {"shot 0 2-14", "message 6 2-12"}},
      {2, 4, 4, 4, {"shot 0 2-4"}},
      {2, 6, 4, 4, {"shot 0 2-4"}},
      {3,
       1,
       31,
       8,
       {"shot 0 2-16", "message 0 2-14", "shot 1 16-23", "message 1 16-21", "shot 2 23-31",
        "message 2 23-29"}},
      {3, 2, 14, 4, {"shot 0 2-14", "message 3 2-12"}},
      {3, 3, 2, 2, {}},
      {3, 4, 14, 4, {"shot 0 2-14", "message 4 2-12"}},
      {3, 5, 2, 2, {}},
      {1, 7, 2, 2, {}},  // a level outside the table: nothing between the fades
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("mode " + std::to_string(row.mode) + " level " + std::to_string(row.level));
    World world;
    RouteScene scene(world, row.mode, row.level);
    scene.Start();
    engine::Object& volume = scene.AddCutScene({0, 0, 30});
    scene.WatchCommon();
    scene.WatchVolume(volume);
    const double t0 = scene.DriveInto(volume);
    scene.RunFor(row.held + 1);
    const double end = engine::Time::time;
    const Timeline& tl = scene.timeline;

    EXPECT_EQ(Spans(tl, "frozen", "1", t0, end),
              std::vector<std::string>{"frozen 0-" + Seconds(row.held)});
    EXPECT_EQ(Spans(tl, "controls shown", "0", t0, end),
              std::vector<std::string>{"controls shown 0-" + Seconds(row.held)});
    EXPECT_NEAR(Total(Spans(tl, "black", "1", t0, end)), row.black, 1e-6);
    if (row.held > 2) {
      EXPECT_EQ(Spans(tl, "driving camera", "0", t0, end),
                std::vector<std::string>{"driving camera 2-" + Seconds(row.held)});
    }

    std::vector<std::string> shows;
    for (int i = 0; i < 3; ++i)
      for (auto& s : Spans(tl, "shot " + std::to_string(i), "1", t0, end)) shows.push_back(s);
    for (int i = 0; i < 7; ++i)
      for (auto& s : Spans(tl, "message " + std::to_string(i), "1", t0, end)) shows.push_back(s);
    for (const Timeline::Event& e : tl.events())
      if (e.what.rfind("music=", 0) == 0)
        shows.push_back("music " + e.what.substr(6) + " at " + Seconds(e.time - t0));
    EXPECT_THAT(shows, UnorderedElementsAreArray(row.shows));

    // One-shot: the collider is off, the object stays; the engine was left as it was.
    EXPECT_TRUE(volume.activeSelf());
    EXPECT_EQ(tl.FirstTime("collider=1"), -1.0);
    EXPECT_EQ(tl.FirstTime("engine=0"), -1.0);
    EXPECT_FALSE(world.log().Contains("error: "));
  }
}

// With fewer than seven messages the sequence ends at the missing one: the bus stays held.
TEST(MidCutScene, AMissingMessageEndsTheSequenceThere) {
  World world;
  RouteScene scene(world, 2, 3);
  scene.level->All_Messages.resize(6);
  scene.Start();
  engine::Object& volume = scene.AddCutScene({0, 0, 30});
  scene.DriveInto(volume);
  scene.RunFor(20);
  EXPECT_EQ(world.log().Count("error: "), 1);
  EXPECT_TRUE(volume.GetChild(0).activeSelf());
  EXPECT_FALSE(scene.level->ControlBtns->activeSelf());
}

}  // namespace
