/*
 * Tests the coroutines a behaviour runs through StartSequence: when each kind of wait ends, in
 * which order due ones resume, and what ends them early. Runner's sequences write steps around
 * their waits, so the list shows which part ran when. World steps the clocks in frames of 1/60 s,
 * and timeScale pulls the scaled clock away from the real one. Ending a suspended sequence frees
 * its coroutine frame, which the use count of a shared token makes visible.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/EngineError.h"
#include "platform/core/Time.h"
#include "support/World.h"

namespace {

using engine::NextFrame;
using engine::Sequence;
using engine::Time;
using engine::WaitRealtime;
using engine::WaitSeconds;
using testing::ElementsAre;
using testing_support::World;

class Runner : public engine::Behaviour {
 public:
  std::vector<std::string> steps;
  // The name is taken by value: the coroutine keeps its own copy, while a reference could dangle
  // once the call that started it has returned.
  Sequence Timed(std::string name, double wait) {
    steps.push_back(name + ":begin");
    co_await WaitSeconds{wait};
    steps.push_back(name + ":end");
  }
  Sequence Real(double wait) {
    steps.push_back("real:begin");
    co_await WaitRealtime{wait};
    steps.push_back("real:end");
  }
  Sequence Frames(int n) {
    for (int i = 0; i < n; ++i) {
      steps.push_back("frame " + std::to_string(Time::frameCount));
      co_await NextFrame{};
    }
  }
  // Holds a token so a test can see the coroutine frame being freed.
  Sequence Holding(std::shared_ptr<int> token) {
    co_await WaitSeconds{100};
    steps.push_back("never " + std::to_string(*token));
  }
  Sequence Throwing() {
    steps.push_back("throw:begin");
    co_await NextFrame{};
    throw engine::EngineError("boom");
  }
};

TEST(Sequence, StepsBeforeTheFirstWaitRunInsideTheCall) {
  World w;
  auto& r = w.Spawn<Runner>("R");
  r.StartSequence(r.Timed("a", 1));
  EXPECT_THAT(r.steps, ElementsAre("a:begin"));
}

TEST(Sequence, ScaledWaitResumesInFirstFrameAtOrAfterTheTarget) {
  World w;  // 1/60 s frames
  auto& r = w.Spawn<Runner>("R");
  r.StartSequence(r.Timed("a", 1.0));
  w.Frames(59);
  EXPECT_EQ(r.steps.size(), 1u);
  w.Frames(1);  // t = 60/60 exactly
  EXPECT_THAT(r.steps, ElementsAre("a:begin", "a:end"));
}

TEST(Sequence, ZeroWaitAndNextFrameResumeInTheNextFrame) {
  World w;
  auto& r = w.Spawn<Runner>("R");
  // Brings the frame count to 1. Both sequences then write their first step inside StartSequence,
  // and even the zero wait holds until frame 2.
  w.Frames(1);
  r.StartSequence(r.Frames(3));
  r.StartSequence(r.Timed("zero", 0));
  w.Frames(2);
  EXPECT_THAT(r.steps, ElementsAre("frame 1", "zero:begin", "frame 2", "zero:end", "frame 3"));
}

TEST(Sequence, TimeScaleZeroHoldsScaledWaitsAndFixedStepsButNotRealtimeWaits) {
  World w;
  auto& r = w.Spawn<Runner>("R");
  r.StartSequence(r.Timed("game", 0.5));
  r.StartSequence(r.Real(0.5));
  Time::timeScale = 0;
  w.RunRealtime(2);
  EXPECT_THAT(r.steps, ElementsAre("game:begin", "real:begin", "real:end"));
  EXPECT_DOUBLE_EQ(Time::time, 0);
  Time::timeScale = 1;
  w.RunFor(0.5);
  EXPECT_THAT(r.steps, ElementsAre("game:begin", "real:begin", "real:end", "game:end"));
}

// A real-time wait counts on the real clock from where it started, whatever the scaled clock did
// before (paused: behind the real one; fast: ahead of it) and does during the wait.
TEST(Sequence, ARealtimeWaitAtTimeScaleZeroWaitsItsFullLength) {
  for (float before : {0.0f, 2.0f}) {
    SCOPED_TRACE(before);
    World w;  // 1/60 s frames
    auto& r = w.Spawn<Runner>("R");
    Time::timeScale = before;
    // These frames move the real clock by 1 s and the scaled one by 0 or 2 s. A target of scaled
    // time plus 1 s would then be met at once in the first case and a second late in the other.
    w.Frames(60);
    ASSERT_NE(Time::time, Time::realtimeSinceStartup);
    Time::timeScale = 0;
    r.StartSequence(r.Real(1.0));
    w.Frames(59);
    EXPECT_THAT(r.steps, ElementsAre("real:begin")) << "resumed before its full length";
    w.Frames(1);
    EXPECT_THAT(r.steps, ElementsAre("real:begin", "real:end"));
  }
}

TEST(Sequence, DueSequencesResumeInTheOrderTheyStartedWaiting) {
  World w;
  auto& r = w.Spawn<Runner>("R");
  // Due at 0.03 s. The short wait starts at 1/60 s and is due at about 0.027 s, before this one,
  // yet both come up in the frame at 0.033 s, so sorting by due time would reverse the order.
  r.StartSequence(r.Timed("long", 0.03));
  w.Frames(1);
  r.StartSequence(r.Timed("short", 0.01));
  w.Frames(1);  // both due in this frame: the earlier wait resumes first

  EXPECT_THAT(r.steps, ElementsAre("long:begin", "short:begin", "long:end", "short:end"));
}

TEST(Sequence, DeactivatingTheObjectOrAnAncestorEndsItForGood) {
  for (bool ancestor : {false, true}) {
    World w;
    auto& parent = w.Create("P");
    auto& child = w.Create("C", &parent);
    auto& r = w.Add<Runner>(child);
    r.StartSequence(r.Timed("a", 0.1));
    (ancestor ? parent : child).SetActive(false);
    EXPECT_EQ(r.runningSequences(), 0);
    (ancestor ? parent : child).SetActive(true);
    w.RunFor(1);
    EXPECT_THAT(r.steps, ElementsAre("a:begin")) << "ancestor=" << ancestor;
  }
}

TEST(Sequence, DisablingTheBehaviourDoesNotEndIt) {
  World w;
  auto& r = w.Spawn<Runner>("R");
  r.StartSequence(r.Timed("a", 0.1));
  r.SetEnabled(false);
  w.RunFor(0.2);
  EXPECT_THAT(r.steps, ElementsAre("a:begin", "a:end"));
}

TEST(Sequence, EndedSuspendedSequencesFreeTheirFrames) {
  World w;
  auto& o = w.Create("R");
  auto& r = w.Add<Runner>(o);
  auto token = std::make_shared<int>(7);
  r.StartSequence(r.Holding(token));
  r.StartSequence(r.Holding(token));
  // The test's own pointer plus one copy in each of the two suspended frames.
  EXPECT_EQ(token.use_count(), 3);
  o.SetActive(false);
  EXPECT_EQ(token.use_count(), 1);
  o.SetActive(true);
  r.StartSequence(r.Holding(token));
  // Destruction waits for the end of the frame, so one has to run before the count is read;
  // deactivating freed the tokens at once.
  engine::Destroy(o);
  w.Frames(1);
  EXPECT_EQ(token.use_count(), 1);
}

TEST(Sequence, AStepThatThrowsLogsOneErrorAndEndsOnlyThatSequence) {
  World w;
  auto& r = w.Spawn<Runner>("R");
  r.StartSequence(r.Throwing());
  r.StartSequence(r.Timed("other", 0.1));
  w.RunFor(0.2);
  EXPECT_EQ(w.log().Count("error: "), 1);
  EXPECT_TRUE(w.log().Contains("boom"));
  EXPECT_EQ(r.steps.back(), "other:end");
  EXPECT_EQ(r.runningSequences(), 0);
}

// A sequence that deactivates its own object: it runs on to its next wait and ends there.
class SelfDeactivating : public engine::Behaviour {
 public:
  int after = 0;
  Sequence Run() {
    co_await NextFrame{};
    // The step is still executing, so its coroutine frame cannot be freed here; after reaches 1
    // and the sequence ends at the wait below.
    gameObject().SetActive(false);
    ++after;
    co_await NextFrame{};
    ++after;
  }
};

TEST(Sequence, DeactivatingItsOwnObjectEndsItAtTheNextWait) {
  World w;
  auto& s = w.Spawn<SelfDeactivating>("S");
  s.StartSequence(s.Run());
  w.Frames(3);
  EXPECT_EQ(s.after, 1);
  EXPECT_EQ(s.runningSequences(), 0);
}

TEST(Sequence, StartingOnAnInactiveObjectRunsNothing) {
  World w;
  auto& o = w.Create("R");
  auto& r = w.Add<Runner>(o);
  o.SetActive(false);
  // Calling Timed only creates the sequence; its body is begun by StartSequence, which logs an
  // error here instead, so not even a:begin is written.
  r.StartSequence(r.Timed("a", 0));
  EXPECT_TRUE(r.steps.empty());
  EXPECT_EQ(w.log().Count("error: "), 1);
}

}  // namespace
