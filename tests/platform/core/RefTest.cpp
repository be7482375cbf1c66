/*
 * Tests what a reference to an engine object does once that object is gone, and how far the
 * resulting error spreads. Tests build a World, let a target vanish or leave it unset, and step
 * frames, since destruction waits for the end of one. Testing an empty reference just gives false,
 * but dereferencing it throws, and inside a sequence or an Update that error ends up in the log.
 * Instantiate is checked for where the copied references point.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneArray.h"
#include "platform/core/TypeRegistry.h"
#include "support/World.h"

namespace {

using engine::Ref;
using testing_support::World;

// A registered behaviour with a reference field and an array field, like game behaviours have.
class Holder : public engine::Behaviour {
 public:
  Ref<engine::Object> panel;
  engine::SceneArray<Ref<engine::Object>> messages;
  int reached = 0;
  static void Describe(engine::TypeInfo<Holder>& t) {
    t.field("panel", &Holder::panel);
    t.field("messages", &Holder::messages);
  }
  // Runs up to the wait inside StartSequence, so reached is 1 before any frame; if the panel is
  // gone by then, the second dereference throws and the last increment is not made.
  engine::Sequence ShowPanelTwice() {
    panel->SetActive(true);
    ++reached;
    co_await engine::WaitSeconds{0.03};  // past the end of the frame that destroys the panel
    panel->SetActive(false);
    ++reached;
  }
  engine::Sequence Tick() {
    for (;;) {
      co_await engine::NextFrame{};
      ++reached;
    }
  }
};
BUSGAME_REGISTER(Holder)

TEST(Ref, ADestroyedObjectReadsEmpty) {
  World w;
  auto& o = w.Create("Panel");
  Ref<engine::Object> ref(o);
  EXPECT_EQ(ref.get(), &o);
  engine::Destroy(o);
  w.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
  auto& newcomer = w.Create("Other");  // may reuse the slot: the old handle stays empty
  EXPECT_FALSE(ref);
  EXPECT_TRUE(Ref<engine::Object>(newcomer));
}

TEST(Ref, DereferencingAnEmptyFieldLogsOneErrorNamingBehaviourAndFieldAndEndsThatSequence) {
  World w;
  auto& h = w.Spawn<Holder>("Holder");
  auto& panel = w.Create("Panel");
  h.panel = Ref<engine::Object>(panel);
  h.StartSequence(h.Tick());
  h.StartSequence(h.ShowPanelTwice());
  EXPECT_EQ(h.reached, 1);
  engine::Destroy(panel);
  // The panel goes at the end of the first frame. At 1/60 s a frame, the 0.03 s wait is due in the
  // second, at 0.033 s, and the third shows Tick still running.
  w.Frames(3);
  ASSERT_EQ(w.log().Count("error: "), 1);
  const std::string line = w.log().Lines().back();
  EXPECT_NE(line.find("Holder"), std::string::npos) << line;
  EXPECT_NE(line.find("Holder.panel"), std::string::npos) << line;
  EXPECT_EQ(h.runningSequences(), 1) << "the other sequence goes on";
  EXPECT_EQ(h.reached, 1 + 3);
}

TEST(Ref, ArrayIndexOutOfRangeAndChildOutOfRangeAreEngineErrors) {
  World w;
  auto& h = w.Spawn<Holder>("Holder");
  // Two empty references: index 2 is just past the end and fails in the array, while index 1 is in
  // range and fails only when dereferenced.
  h.messages.resize(2);
  try {
    h.messages[2]->SetActive(true);
    FAIL();
  } catch (const engine::EngineError& e) {
    EXPECT_NE(std::string(e.what()).find("Holder.messages"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("index 2"), std::string::npos) << e.what();
  }
  try {
    h.messages[1]->SetActive(true);
    FAIL();
  } catch (const engine::EngineError& e) {
    EXPECT_NE(std::string(e.what()).find("Holder.messages[1]"), std::string::npos) << e.what();
  }
  EXPECT_THROW(h.gameObject().GetChild(0), engine::EngineError);
}

TEST(Ref, AnErrorInUpdateIsContainedAndTheGameGoesOn) {
  struct Faulty : engine::Behaviour {
    Ref<engine::Object> missing;
    int updates = 0;
    void Update() override {
      ++updates;
      missing->SetActive(false);
    }
  };
  World w;
  auto& f = w.Spawn<Faulty>("F");
  w.Frames(3);
  EXPECT_EQ(f.updates, 3);
  // One line: the log holds back an identical error within a second.
  EXPECT_EQ(w.log().Count("error: "), 1);
}

TEST(Ref, HandlesFromAnEarlierWorldStayEmpty) {
  Ref<engine::Object> stale;
  {
    World w;
    stale = Ref<engine::Object>(w.Create("Old"));
  }
  World w2;
  // Several new objects make it likely that the old slot is taken again, so a handle matched by
  // slot alone would find a stranger.
  for (int i = 0; i < 10; ++i) w2.Create("New" + std::to_string(i));
  EXPECT_FALSE(stale);
}

TEST(Instantiate, CopiesRegisteredFieldsAndPointsInnerReferencesAtTheCopies) {
  World w;
  auto& original = w.Create("Effect");
  auto& inner = w.Create("Spark", &original);
  auto& outside = w.Create("Elsewhere");
  auto& h = w.Add<Holder>(original);
  // Spark lies inside the copied tree and Elsewhere outside it, so the first reference has to move
  // to the clone's own child and the second has to stay.
  h.panel = Ref<engine::Object>(inner);
  h.messages.push_back(Ref<engine::Object>(outside));
  auto& copy = engine::Instantiate(original, {1, 2, 3}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(copy.name(), "Effect(Clone)");
  EXPECT_EQ(copy.transform().position(), glm::vec3(1, 2, 3));
  auto* hc = copy.GetComponent<Holder>();
  ASSERT_NE(hc, nullptr);
  EXPECT_EQ(hc->panel.get(), &copy.GetChild(0));
  EXPECT_EQ(hc->messages[0].get(), &outside);
}

}  // namespace
