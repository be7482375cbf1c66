#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Recorder.h"
#include "platform/core/System.h"
#include "platform/core/Time.h"
#include "support/World.h"

namespace {

using core_test::Journal;
using core_test::Recorder;
using engine::Time;
using testing::ElementsAre;
using testing_support::World;

// Schedules a 0 s call and a one-frame sequence from Awake, and records the frame's steps.
class Scheduler : public Recorder {
 public:
  void Awake() override {
    Note("Awake");
    Invoke([this] { Note("Invoke"); }, 0);
  }
  void Start() override {
    Note("Start");
    StartSequence(Seq());
  }
  engine::Sequence Seq() {
    co_await engine::NextFrame{};
    Note("Sequence");
  }
};

TEST(FrameOrder, StepsOfOneFrame) {
  Journal j;
  World w(0.02);  // exactly one fixed step per frame
  auto& s = core_test::MakeRecorder<Scheduler>(w, "S", j, "s");
  s.fixed = true;
  core_test::MakeRecorder(w, "O", j, "o");
  j.clear();
  w.Frames(2);
  EXPECT_THAT(j,
              ElementsAre("s.Start", "o.Start", "s.Invoke", "s.FixedUpdate", "s.Update", "o.Update",
                          "s.LateUpdate",
                          // frame 2
                          "s.FixedUpdate", "s.Update", "o.Update", "s.Sequence", "s.LateUpdate"));
}

TEST(FrameOrder, InvokeFromAwakeRunsAfterEveryStartAndBeforeAnyUpdate) {
  Journal j;  // outlives the world, whose teardown still writes to it
  World w;
  core_test::MakeRecorder(w, "A", j, "r1");
  core_test::MakeRecorder<Scheduler>(w, "B", j, "s");
  core_test::MakeRecorder(w, "C", j, "r2");
  j.clear();
  w.Frames(1);
  ASSERT_GE(j.size(), 5u);
  EXPECT_THAT(std::vector<std::string>(j.begin(), j.begin() + 4),
              ElementsAre("r1.Start", "s.Start", "r2.Start", "s.Invoke"));
  EXPECT_EQ(j[4], "r1.Update");
}

TEST(FrameOrder, FixedStepsFollowScaledTime) {
  struct Counter : engine::Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  World w(0.05);
  auto& c = w.Spawn<Counter>("C");
  w.Frames(2);  // 0.1 s: five steps of 0.02
  EXPECT_EQ(c.steps, 5);
  Time::timeScale = 0;
  w.Frames(10);
  EXPECT_EQ(c.steps, 5);
  Time::timeScale = 0.5f;
  w.Frames(4);  // 0.1 s of game time
  EXPECT_EQ(c.steps, 10);
}

TEST(FrameOrder, ScheduledCallCountsGameTimeAndEndsWithItsBehaviour) {
  Journal j;  // outlives the world, whose teardown still writes to it
  World w;
  auto& s = w.Spawn<Recorder>("S");
  s.Invoke([&] { j.push_back("late"); }, 0.5);
  auto& gone = w.Spawn<Recorder>("G");
  gone.Invoke([&] { j.push_back("gone"); }, 0.1);
  engine::Destroy(gone.gameObject());
  Time::timeScale = 0;
  w.RunRealtime(1);
  EXPECT_TRUE(j.empty());
  Time::timeScale = 1;
  w.RunFor(0.5);
  EXPECT_THAT(j, ElementsAre("late"));
}

// Systems written the ways a platform package may write one: every step overridden, one
// inherited from a base, one kept private (so its class cannot be asked), one added as a plain
// System. Each takes part in exactly the steps it overrides, in the order the systems were added.
class StepNotes : public engine::System {
 public:
  StepNotes(Journal& j, std::string id) : journal_(j), id_(std::move(id)) {}
  void Note(const char* step) { journal_.push_back(id_ + "." + step); }

 private:
  Journal& journal_;
  std::string id_;
};
class EverySystemStep : public StepNotes {
 public:
  using StepNotes::StepNotes;
  void BeginFrame() override { Note("BeginFrame"); }
  void EarlyUpdate() override { Note("EarlyUpdate"); }
  void FixedStep(double) override { Note("FixedStep"); }
  void Render() override { Note("Render"); }
};
class BeginFrameBase : public StepNotes {
 public:
  using StepNotes::StepNotes;
  void BeginFrame() override { Note("BeginFrame"); }
};
class EarlyUpdateToo : public BeginFrameBase {
 public:
  using BeginFrameBase::BeginFrameBase;
  void EarlyUpdate() override { Note("EarlyUpdate"); }
};
class PrivateFixedStep : public StepNotes {
 public:
  using StepNotes::StepNotes;

 private:
  void FixedStep(double) override { Note("FixedStep"); }
};
class RenderOnly : public StepNotes {
 public:
  using StepNotes::StepNotes;
  void Render() override { Note("Render"); }
};

TEST(FrameOrder, SystemsRunInTheStepsTheyOverride) {
  Journal j;
  World w(0.02);  // exactly one fixed step per frame
  engine::Engine& e = w.engine();
  e.OwnSystem(std::make_unique<EverySystemStep>(j, "every"));
  e.OwnSystem(std::make_unique<EarlyUpdateToo>(j, "inherits"));
  e.OwnSystem(std::make_unique<PrivateFixedStep>(j, "private"));
  e.OwnSystem(std::make_unique<RenderOnly>(j, "render"));
  e.OwnSystem(std::unique_ptr<engine::System>(std::make_unique<RenderOnly>(j, "plain")));
  auto& r = core_test::MakeRecorder(w, "O", j, "o");
  r.fixed = true;
  j.clear();
  w.Frames(1);
  EXPECT_THAT(j, ElementsAre("every.BeginFrame", "inherits.BeginFrame", "o.Start",
                             "every.EarlyUpdate", "inherits.EarlyUpdate", "o.FixedUpdate",
                             "every.FixedStep", "private.FixedStep", "o.Update", "o.LateUpdate",
                             "every.Render", "render.Render", "plain.Render"));
}

}  // namespace
