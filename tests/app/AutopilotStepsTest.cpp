// The autopilot's step queue when a step ends the run from inside itself: the step runs to its
// end with its own state intact, nothing queued after it runs, and the run ends as it said.

#include <gtest/gtest.h>

#include <memory>

#include "app/Autopilot.h"
#include "support/World.h"

namespace {

using testing_support::World;

TEST(AutopilotSteps, AStepThatEndsTheRunRunsToItsEnd) {
  struct Case {
    const char* name;
    bool fail;
    int exitCode;
  };
  for (const Case c : {Case{"Fail", true, 1}, Case{"Finish", false, 0}}) {
    SCOPED_TRACE(c.name);
    World world;
    auto& pilot = static_cast<Autopilot&>(
        world.engine().OwnSystem(std::make_unique<Autopilot>(world.engine())));
    int readAfter = 0;
    bool nextRan = false;
    // The step alone holds this: ending the run must not destroy the step while it runs.
    auto held = std::make_shared<int>(7);
    pilot.Then("end the run", [&pilot, &readAfter, held, c] {
      if (c.fail)
        pilot.Fail("ended by its own step");
      else
        pilot.Finish(0);
      readAfter = *held;
      return true;
    });
    pilot.Then("after the end", [&nextRan] {
      nextRan = true;
      return true;
    });
    held.reset();
    world.Frames(3);
    EXPECT_EQ(readAfter, 7);
    EXPECT_FALSE(nextRan);
    EXPECT_TRUE(pilot.finished());
    EXPECT_EQ(pilot.exitCode(), c.exitCode);
    EXPECT_TRUE(pilot.idle());
  }
}

}  // namespace
