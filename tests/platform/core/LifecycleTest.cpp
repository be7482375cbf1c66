#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Recorder.h"
#include "support/World.h"

namespace {

using core_test::AddRecorder;
using core_test::Journal;
using core_test::Recorder;
using testing::ElementsAre;
using testing_support::World;

TEST(Lifecycle, AwakeAndEnableAtCreationStartBeforeFirstUpdate) {
  Journal j;  // outlives the world, whose teardown still writes to it
  World w;
  auto& o = w.Create("A");
  AddRecorder(w, o, j, "a");
  EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable"));
  w.Frames(2);
  EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"));
}

TEST(Lifecycle, InactiveObjectWakesAtFirstActivationOnly) {
  Journal j;  // outlives the world, whose teardown still writes to it
  World w;
  auto& parent = w.Create("P");
  auto& child = w.Create("C", &parent);
  parent.SetActive(false);
  AddRecorder(w, child, j, "c");
  w.Frames(3);
  EXPECT_TRUE(j.empty()) << "nothing runs below an inactive ancestor";
  parent.SetActive(true);
  EXPECT_THAT(j, ElementsAre("c.Awake", "c.OnEnable"));
  w.Frames(1);
  parent.SetActive(false);
  parent.SetActive(true);
  w.Frames(1);
  EXPECT_THAT(j, ElementsAre("c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.OnDisable",
                             "c.OnEnable", "c.Update"));
}

TEST(Lifecycle, DisabledBehaviourAwakesButDoesNotStartUntilEnabled) {
  Journal j;  // outlives the world, whose teardown still writes to it
  World w;
  auto& o = w.Create("A");
  o.SetActive(false);
  auto& r = AddRecorder(w, o, j, "a");
  r.SetEnabled(false);
  o.SetActive(true);
  w.Frames(2);
  EXPECT_THAT(j, ElementsAre("a.Awake"));
  r.SetEnabled(true);
  w.Frames(1);
  EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update"));
}

TEST(Lifecycle, DestroyIsDeferredToEndOfFrameAndEmptiesRefs) {
  Journal j;  // outlives the world, whose teardown still writes to it
  World w;
  auto& o = w.Create("A");
  AddRecorder(w, o, j, "a");
  engine::Ref<engine::Object> ref(o);
  w.Frames(1);
  j.clear();
  engine::Destroy(o);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  w.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_THAT(j, ElementsAre("a.Update", "a.OnDisable", "a.OnDestroy"));
}

TEST(Lifecycle, StartsRunInCreationOrderBeforeAnyUpdateOfTheFrame) {
  Journal j;  // outlives the world, whose teardown still writes to it
  World w;
  auto& a = w.Create("A");
  auto& b = w.Create("B");
  AddRecorder(w, b, j, "b");
  AddRecorder(w, a, j, "a");
  j.clear();
  w.Frames(1);
  EXPECT_THAT(j, ElementsAre("b.Start", "a.Start", "b.Update", "a.Update"));
}

// A behaviour enabled from another's Update starts in the next frame, not in the middle of the
// walk.
class Enabler : public engine::Behaviour {
 public:
  Recorder* target = nullptr;
  void Update() override { target->SetEnabled(true); }
};

TEST(Lifecycle, EnabledDuringUpdateStartsNextFrame) {
  Journal j;  // outlives the world, whose teardown still writes to it
  World w;
  auto& o = w.Create("A");
  auto& r = AddRecorder(w, o, j, "a");
  r.SetEnabled(false);
  auto& e = w.Spawn<Enabler>("E");
  e.target = &r;
  j.clear();
  w.Frames(1);
  EXPECT_THAT(j, ElementsAre("a.OnEnable"));
  w.Frames(1);
  EXPECT_THAT(j, ElementsAre("a.OnEnable", "a.Start", "a.Update"));
}

}  // namespace
