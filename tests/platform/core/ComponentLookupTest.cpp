// Lookups of components by type keep their answers per component class. These cases mix classes
// whose wanted part sits at different places inside them (a second base, a base before the
// component), so an answer kept for the wrong class or at the wrong place shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "support/World.h"

namespace {

using testing_support::World;

// A part that is not a component: only a cross-cast finds it.
struct Marked {
  virtual ~Marked() = default;
  std::string mark = "unset";
};

struct Plain : engine::Component {};

struct Counter : engine::Behaviour {
  void Update() override { ++updates; }
  int updates = 0;
};

// Marked after the behaviour: it sits further into the object than the Component.
struct MarkedCounter : Counter, Marked {
  MarkedCounter() { mark = "counter"; }
};

// Marked before the component: it sits before the Component.
struct MarkedPlain : Marked, engine::Component {
  MarkedPlain() { mark = "plain"; }
};

TEST(ComponentLookup, EachClassAnswersForItselfWhateverWasAskedBefore) {
  World w;
  auto& counter = w.Create("Counter");
  auto& markedCounter = w.Create("MarkedCounter");
  auto& markedPlain = w.Create("MarkedPlain");
  auto& plain = w.Create("Plain");
  Counter& c = counter.AddComponent<Counter>();
  MarkedCounter& mc = markedCounter.AddComponent<MarkedCounter>();
  MarkedPlain& mp = markedPlain.AddComponent<MarkedPlain>();
  Plain& p = plain.AddComponent<Plain>();

  struct Case {
    engine::Object* object;
    const Marked* marked;
    const Counter* counter;
    const engine::Behaviour* behaviour;
  };
  const std::vector<Case> cases = {
      {&counter, nullptr, &c, &c},
      {&markedCounter, &mc, &mc, &mc},
      {&markedPlain, &mp, nullptr, nullptr},
      {&plain, nullptr, nullptr, nullptr},
  };
  // Twice in turn: the first round finds the answers, the second reads the kept ones; objects
  // are asked in a different order each round.
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const Case& k = cases[round == 0 ? i : cases.size() - 1 - i];
      SCOPED_TRACE(k.object->name() + " round " + std::to_string(round));
      EXPECT_EQ(k.object->GetComponent<Marked>(), k.marked);
      EXPECT_EQ(k.object->GetComponent<Counter>(), k.counter);
      EXPECT_EQ(k.object->GetComponent<engine::Behaviour>(), k.behaviour);
      const std::vector<Marked*> all = k.object->GetComponents<Marked>();
      ASSERT_EQ(all.size(), k.marked ? 1u : 0u);
      if (k.marked) {
        EXPECT_EQ(all[0]->mark, k.marked->mark);
      }
    }
  EXPECT_EQ(plain.GetComponent<Plain>(), &p);
}

TEST(ComponentLookup, ABehaviourWithASecondBaseRunsAndIsFoundWhenAddedMidGame) {
  World w;
  auto& o = w.Create("Bus");
  auto& first = o.AddComponent<MarkedCounter>();
  w.Frames(2);
  EXPECT_EQ(first.updates, 2);
  // Asked while only one is on the object, then a second one and a plain one come.
  ASSERT_EQ(o.GetComponents<Marked>().size(), 1u);
  auto& second = o.AddComponent<MarkedCounter>();
  second.mark = "second";
  o.AddComponent<MarkedPlain>();
  w.Frames(1);
  EXPECT_EQ(first.updates, 3);
  EXPECT_EQ(second.updates, 1);
  std::vector<std::string> marks;
  for (const Marked* m : o.GetComponents<Marked>()) marks.push_back(m->mark);
  EXPECT_EQ(marks, (std::vector<std::string>{"counter", "second", "plain"}));
  // Gone at the end of the frame: no longer found.
  engine::Destroy(first);
  w.Frames(1);
  EXPECT_EQ(o.GetComponent<Counter>(), &second);
  EXPECT_EQ(o.GetComponent<Marked>()->mark, "second");
  EXPECT_EQ(o.GetComponents<Marked>().size(), 2u);
  w.Frames(1);
  EXPECT_EQ(second.updates, 3);
}

}  // namespace
