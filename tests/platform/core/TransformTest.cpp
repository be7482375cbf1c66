// Transforms keep their world pose cached: every way a chain can change (a local field, a world
// setter, a rotation, a new parent) reaches the cached poses below it, change stamps say what
// moved since a look, and watched transforms are listed once per change until the list is taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/RandomStream.h"
#include "platform/core/Transform.h"
#include "support/World.h"

namespace core_test {
namespace {

using engine::Object;
using engine::Transform;

// Grandparent G at (10, 0, 0); parent P at (0, 0, 5) under it; child C at (1, 0, 0) under P;
// far root F at (100, 0, 0). C starts at (11, 0, 5).
struct Chain {
  testing_support::World world;
  Object& g = world.Create("G");
  Object& p = world.Create("P", &g);
  Object& c = world.Create("C", &p);
  Object& f = world.Create("F");
  Chain() {
    g.transform().localPosition = {10, 0, 0};
    p.transform().localPosition = {0, 0, 5};
    c.transform().localPosition = {1, 0, 0};
    f.transform().localPosition = {100, 0, 0};
    EXPECT_NEAR(glm::distance(c.transform().position(), glm::vec3(11, 0, 5)), 0.0f, 1e-5f);
  }
};

struct ChainChange {
  std::string name;
  std::function<void(Chain&)> change;
  glm::vec3 childAt;
};

void PrintTo(const ChainChange& c, std::ostream* os) {
  *os << c.name;
}

class CachedWorldPose : public testing::TestWithParam<ChainChange> {};

TEST_P(CachedWorldPose, FollowsAChangeAnywhereAboveIt) {
  Chain chain;
  const std::uint64_t seen = Transform::ChangeClock();
  GetParam().change(chain);
  const Transform& c = chain.c.transform();
  EXPECT_GT(c.changeStamp(), seen);
  EXPECT_NEAR(glm::distance(c.position(), GetParam().childAt), 0.0f, 1e-4f);
  // The matrix for drawing says the same.
  EXPECT_NEAR(glm::distance(glm::vec3(c.localToWorld()[3]), GetParam().childAt), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CachedWorldPose,
    testing::Values(
        ChainChange{"GrandparentField",
                    [](Chain& k) {
                      k.g.transform().localPosition = {20, 0, 0};
                    },
                    {21, 0, 5}},
        ChainChange{"GrandparentFieldAdded",
                    [](Chain& k) { k.g.transform().localPosition += glm::vec3(0, 3, 0); },
                    {11, 3, 5}},
        ChainChange{"ParentWorldSetter",
                    [](Chain& k) {
                      k.p.transform().SetPosition({0, 0, 0});
                    },
                    {1, 0, 0}},
        ChainChange{"ParentRotated",
                    [](Chain& k) {
                      k.p.transform().Rotate({0, 1, 0}, 90);
                    },
                    {10, 0, 4}},
        ChainChange{"GrandparentScaled",
                    [](Chain& k) {
                      k.g.transform().localScale = {2, 2, 2};
                    },
                    {12, 0, 10}},
        ChainChange{
            "ParentReparentedInPlace", [](Chain& k) { k.p.SetParent(&k.f, false); }, {101, 0, 5}},
        ChainChange{"ChildReparentedKeepingItsPose",
                    [](Chain& k) { k.c.SetParent(&k.f, true); },
                    {11, 0, 5}},
        ChainChange{"ParentReadThenGrandparentAgain",
                    [](Chain& k) {
                      k.g.transform().localPosition = {0, 0, 0};
                      (void)k.p.transform().position();  // brings P up to date, not C
                      k.g.transform().localPosition = {0, 7, 0};
                    },
                    {1, 7, 5}}),
    [](const testing::TestParamInfo<ChainChange>& info) { return info.param.name; });

TEST(ChangeStamps, AChangeStampsOnlyTheChangedSubtree) {
  Chain chain;
  (void)chain.c.transform().position();
  const std::uint64_t seen = Transform::ChangeClock();
  chain.p.transform().localRotation = engine::EulerDegrees({0, 45, 0});
  EXPECT_GT(chain.p.transform().changeStamp(), seen);
  EXPECT_GT(chain.c.transform().changeStamp(), seen);
  EXPECT_LE(chain.g.transform().changeStamp(), seen);
  EXPECT_LE(chain.f.transform().changeStamp(), seen);
}

// A write that leaves every bit of a field as it was changes nothing: no stamp, no listing, and
// the poses below stay as they were read. Any other write is a change, even one the float
// comparison calls equal (-0 for 0) and one back to an earlier value.
TEST(ChangeStamps, AWriteOfTheSameBitsIsNoChangeAndEveryOtherWriteIs) {
  Chain chain;
  engine::Engine& e = chain.world.engine();
  chain.c.transform().Watch();
  (void)e.TakeMoved();
  Transform& p = chain.p.transform();
  struct Write {
    std::string name;
    std::function<void()> write;
    bool changes;
  };
  const std::vector<Write> writes = {
      {"same position", [&] { p.localPosition = glm::vec3(0, 0, 5); }, false},
      {"same rotation", [&] { p.localRotation = glm::quat(1, 0, 0, 0); }, false},
      {"same scale", [&] { p.localScale = glm::vec3(1); }, false},
      {"same world position",
       [&] {
         p.SetPosition({10, 0, 5});
       },
       false},
      {"same euler angles",
       [&] {
         p.SetLocalEulerAngles({0, 0, 0});
       },
       false},
      {"negative zero", [&] { p.localPosition = glm::vec3(-0.0f, 0, 5); }, true},
      {"moved", [&] { p.localPosition = glm::vec3(0, 1, 5); }, true},
      {"moved back", [&] { p.localPosition = glm::vec3(0, 0, 5); }, true},
      {"the same again", [&] { p.localPosition = glm::vec3(0, 0, 5); }, false},
      {"turned",
       [&] {
         p.Rotate({0, 1, 0}, 90);
       },
       true},
  };
  for (const Write& w : writes) {
    SCOPED_TRACE(w.name);
    (void)chain.c.transform().position();
    const std::uint64_t seen = Transform::ChangeClock();
    w.write();
    EXPECT_EQ(Transform::ChangeClock() > seen, w.changes);
    EXPECT_EQ(chain.c.transform().changeStamp() > seen, w.changes);
    EXPECT_EQ(e.TakeMoved().size(), w.changes ? 1u : 0u);
  }
  EXPECT_NEAR(glm::distance(chain.c.transform().position(), glm::vec3(10, 0, 4)), 0.0f, 1e-5f);
}

// A behaviour that puts its object at `at` every frame.
struct Holder : engine::Behaviour {
  void Update() override { transform().localPosition = at; }
  glm::vec3 at{0, 0, 5};
};

TEST(ChangeStamps, AHoldThroughFramesStampsOnlyTheFramesThatMove) {
  Chain chain;
  auto& hold = chain.p.AddComponent<Holder>();
  engine::Engine& e = chain.world.engine();
  chain.c.transform().Watch();
  // Frame by frame: where the holder puts P, and whether C is listed as moved after the frame.
  const std::vector<std::pair<glm::vec3, bool>> frames = {
      {{0, 0, 5}, false}, {{0, 0, 5}, false}, {{0, 2, 5}, true},
      {{0, 2, 5}, false}, {{0, 0, 5}, true},  {{0, 0, 5}, false},
  };
  (void)e.TakeMoved();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    hold.at = frames[i].first;
    const std::uint64_t seen = chain.c.transform().changeStamp();
    chain.world.Frames(1);
    EXPECT_EQ(e.TakeMoved().size(), frames[i].second ? 1u : 0u);
    EXPECT_EQ(chain.c.transform().changeStamp() != seen, frames[i].second);
    EXPECT_NEAR(
        glm::distance(chain.c.transform().position(), frames[i].first + glm::vec3(11, 0, 0)), 0.0f,
        1e-5f);
  }
}

// What the engine lists of watched transforms, by object name.
std::vector<std::string> Moved(engine::Engine& e) {
  std::vector<std::string> names;
  for (engine::HandleId id : e.TakeMoved())
    if (auto* o = static_cast<Object*>(engine::Entity::Resolve(id))) names.push_back(o->name());
  return names;
}

TEST(WatchedTransforms, AreListedOncePerChangeAndAgainAfterTheListIsTaken) {
  Chain chain;
  engine::Engine& e = chain.world.engine();
  chain.c.transform().Watch();
  chain.f.transform().Watch();
  Moved(e);
  EXPECT_TRUE(Moved(e).empty());  // nothing changed

  chain.g.transform().localPosition = {0, 0, 0};
  chain.g.transform().localPosition = {0, 1, 0};  // twice before the list is taken
  EXPECT_EQ(Moved(e), std::vector<std::string>{"C"});

  // Taken without anyone reading C's pose: the next change lists it again.
  chain.p.transform().localPosition = {0, 0, 0};
  EXPECT_EQ(Moved(e), std::vector<std::string>{"C"});

  chain.c.SetParent(&chain.f, false);
  chain.f.transform().localPosition = {1, 2, 3};
  EXPECT_EQ(Moved(e), (std::vector<std::string>{"C", "F"}));

  chain.c.transform().Unwatch();
  chain.c.transform().localPosition = {5, 5, 5};
  EXPECT_TRUE(Moved(e).empty());
}

// Euler angles turn as yaw after pitch after roll, bit for bit as glm's turns about the three
// axes give them, also for angles of zero and minus zero and turns about one or two axes only
// (a figure's limbs), whose poses the recorded timelines depend on.
TEST(EulerAngles, TurnBitForBitAsTheAxisTurnsMultiplied) {
  const glm::vec3 angles[] = {{0, 0, 0},       {-0.0f, 0, -0.0f}, {22, 0, 0},    {-22, 0, 0},
                              {0, -37.5f, 0},  {0, 400, 0},       {0, 0, 2},     {0, 0, -2},
                              {-28, 0, -0.0f}, {10, 20, 0},       {0, 90, -45},  {180, 0, 180},
                              {1e-44f, 0, 0},  {-4.1e-44f, 0, 0}, {33, -71, 12}, {-0.0f, 360, 0}};
  for (const glm::vec3& d : angles) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat turns = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                            glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                            glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    const glm::quat q = engine::EulerDegrees(d);
    EXPECT_EQ(std::memcmp(&q, &turns, sizeof q), 0) << d.x << ", " << d.y << ", " << d.z;
  }
}

// A world pose composed from the local fields all the way down from the root, as Transform.h
// defines it: what every cached pose must equal, bit for bit, however the change reached it.
Transform::Pose Composed(const Object& o) {
  const Transform& t = o.transform();
  if (!o.parent()) return {t.localPosition, t.localRotation, t.localScale};
  const Transform::Pose pw = Composed(*o.parent());
  return {pw.position + pw.rotation * (pw.scale * t.localPosition.get()),
          pw.rotation * t.localRotation.get(), pw.scale * t.localScale.get()};
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Root R (moved, turned, scaled); A under R; B and its sibling S under A; leaf L under B.
struct Tree {
  testing_support::World world;
  Object& r = world.Create("R");
  Object& a = world.Create("A", &r);
  Object& b = world.Create("B", &a);
  Object& s = world.Create("S", &a);
  Object& l = world.Create("L", &b);
  std::vector<Object*> all{&r, &a, &b, &s, &l};
  Tree() {
    r.transform().localPosition = {3, -1, 7};
    r.transform().localRotation = engine::EulerDegrees({10, 35, -5});
    r.transform().localScale = {1.5f, 1.5f, 1.5f};
    a.transform().localPosition = {0.3f, 0, -2};
    a.transform().localRotation = engine::EulerDegrees({0, -70, 0});
    b.transform().localPosition = {1, 2, 3};
    s.transform().localPosition = {-1, 0, 0.5f};
    l.transform().localPosition = {0, 0.7f, 0.1f};
    l.transform().localRotation = engine::EulerDegrees({45, 0, 0});
  }
  // Every live object's cached pose and its inverse point, checked against the composition.
  void Check(const std::string& when) {
    SCOPED_TRACE(when);
    const glm::vec3 probe(0.25f, -3, 11);
    for (Object* o : all) {
      const Transform::Pose want = Composed(*o);
      EXPECT_TRUE(SameBits(o->transform().world(), want)) << o->name();
      const glm::vec3 back = (glm::inverse(want.rotation) * (probe - want.position)) / want.scale;
      EXPECT_TRUE(SameBits(o->transform().InverseTransformPoint(probe), back)) << o->name();
    }
  }
};

// One frame's writes and reads, run in a behaviour's Update.
using Step = std::function<void(Tree&)>;

struct Steps : engine::Behaviour {
  void Update() override {
    if (next < steps.size()) steps[next++](*tree);
  }
  Tree* tree = nullptr;
  std::vector<Step> steps;
  std::size_t next = 0;
};

struct PoseChanges {
  std::string name;
  std::vector<Step> frames;
};

void PrintTo(const PoseChanges& c, std::ostream* os) {
  *os << c.name;
}

class CachedPoseBits : public testing::TestWithParam<PoseChanges> {};

// A write of one local field recomposes that world field only, a mark that finds every child
// already out of date does not walk them, and the world rotation's inverse is kept: whichever
// way and in whichever order the changes come, each frame's cached poses are the composed ones.
TEST_P(CachedPoseBits, AreTheComposedPoseAfterEveryFrame) {
  Tree tree;
  tree.Check("built");
  auto& steps = tree.world.Spawn<Steps>("Steps");
  steps.tree = &tree;
  steps.steps = GetParam().frames;
  for (std::size_t i = 0; i < steps.steps.size(); ++i) {
    tree.world.Frames(1);
    tree.Check("after frame " + std::to_string(i));
  }
}

Transform& T(Object& o) {
  return o.transform();
}
void Read(Object& o) {
  (void)o.transform().position();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CachedPoseBits,
    testing::Values(PoseChanges{"OwnPositionThenParentTurnedInOneFrame", {[](Tree& k) {
                                  T(k.b).localPosition = {4, 0, 1};
                                  T(k.a).Rotate({0, 1, 0}, 20);
                                }}},
                    PoseChanges{"OwnRotationThenParentMoved", {[](Tree& k) {
                                  Read(k.l);
                                  T(k.b).localRotation = engine::EulerDegrees({0, 0, 30});
                                  T(k.a).localPosition = {1, 1, 1};
                                }}},
                    PoseChanges{"OwnScaleThenParentScaled", {[](Tree& k) {
                                  Read(k.l);
                                  T(k.b).localScale = {2, 1, 0.5f};
                                  T(k.r).localScale = {0.5f, 0.5f, 0.5f};
                                }}},
                    PoseChanges{"OwnFieldsWrittenOneByOneBetweenReads", {[](Tree& k) {
                                  Read(k.l);
                                  T(k.b).localPosition = {0, 5, 0};
                                  Read(k.b);
                                  T(k.b).localRotation = engine::EulerDegrees({0, 90, 0});
                                  Read(k.b);
                                  T(k.b).localScale = {3, 3, 3};
                                  Read(k.b);
                                  T(k.a).Rotate({1, 0, 0}, 15);
                                }}},
                    PoseChanges{"ParentMovedThenOwnField", {[](Tree& k) {
                                  Read(k.l);
                                  T(k.a).localPosition = {0, -2, 0};
                                  T(k.b).localRotation = engine::EulerDegrees({5, 0, 0});
                                }}},
                    PoseChanges{"ChildReadBetweenTwoMovesOfItsParent", {[](Tree& k) {
                                  Read(k.l);
                                  T(k.a).localPosition = {0, 1, 0};
                                  Read(k.b);
                                  T(k.a).localPosition = {0, 2, 0};
                                }}},
                    PoseChanges{"LeafReadThenTheRootMovedAgain",
                                {[](Tree& k) {
                                   T(k.r).localPosition = {0, 0, 0};
                                   Read(k.l);
                                 },
                                 [](Tree& k) {
                                   T(k.r).Rotate({0, 0, 1}, 30);
                                 }}},
                    PoseChanges{"SiblingReadThenTheParentMovedAgain", {[](Tree& k) {
                                  Read(k.l);
                                  T(k.a).localPosition = {2, 0, 0};
                                  Read(k.s);
                                  T(k.a).localPosition = {3, 0, 0};
                                }}},
                    PoseChanges{"MovesFrameAfterFrameWithReadsBetween",
                                {[](Tree& k) {
                                   T(k.a).localPosition = {0, 0, 1};
                                 },
                                 [](Tree& k) {
                                   T(k.b).localPosition = {0, 0, 2};
                                 },
                                 [](Tree& k) {
                                   T(k.a).Rotate({0, 1, 0}, -40);
                                 },
                                 [](Tree& k) {
                                   T(k.l).localScale = {1, 2, 1};
                                   T(k.r).localPosition = {9, 9, 9};
                                 }}},
                    PoseChanges{"ReparentedUnderAParentWhoseChildrenAreMarked", {[](Tree& k) {
                                  Read(k.l);
                                  T(k.a).localPosition = {0, 3, 0};  // marks B and S
                                  k.l.SetParent(&k.s, true);
                                  Read(k.l);
                                  T(k.s).localPosition = {1, 0, 0};
                                  T(k.a).Rotate({0, 1, 0}, 10);
                                }}},
                    PoseChanges{"NewChildUnderAMarkedParent",
                                {[](Tree& k) {
                                   Read(k.l);
                                   T(k.a).localPosition = {0, 4, 0};
                                   Object& n = k.world.Create("N", &k.a);
                                   T(n).localPosition = {0, 1, 0};
                                   k.all.push_back(&n);
                                   Read(n);
                                   T(k.a).localPosition = {0, 5, 0};
                                 },
                                 [](Tree& k) {
                                   T(k.a).Rotate({1, 0, 0}, 5);
                                 }}},
                    PoseChanges{"ChildDestroyedThenTheParentMoved",
                                {[](Tree& k) {
                                   Read(k.l);
                                   k.world.engine().Destroy(k.s);
                                   k.all.erase(std::find(k.all.begin(), k.all.end(), &k.s));
                                 },
                                 [](Tree& k) {
                                   T(k.a).localPosition = {7, 0, 0};
                                 }}},
                    PoseChanges{"DeactivatedMovedAndEnabledAgain",
                                {[](Tree& k) {
                                   Read(k.l);
                                   k.a.SetActive(false);
                                   T(k.r).localPosition = {-4, 0, 0};
                                 },
                                 [](Tree& k) { k.a.SetActive(true); },
                                 [](Tree& k) {
                                   T(k.r).localPosition = {-5, 0, 0};
                                 }}},
                    PoseChanges{"WorldSettersUnderATurnedParent",
                                {[](Tree& k) {
                                   T(k.a).Rotate({0, 1, 0}, 25);
                                   T(k.b).SetPosition({1, 2, 3});
                                   T(k.b).SetRotation(engine::EulerDegrees({0, 10, 0}));
                                   T(k.a).Rotate({0, 1, 0}, 25);
                                   T(k.b).SetPosition({1, 2, 4});
                                 },
                                 [](Tree& k) {
                                   T(k.b).LookAt({5, 5, 5});
                                   T(k.a).localRotation = engine::EulerDegrees({0, 0, 0});
                                   T(k.b).LookAt({5, 5, 6});
                                 }}}),
    [](const testing::TestParamInfo<PoseChanges>& info) { return info.param.name; });

// LookAt turns +Z toward the target as glm composes it (length, normalize, the up hint
// normalized, flipped to +Z when it is along the direction, quatLookAtLH), bit for bit: the
// plain up's normalize is skipped and the length taken once.
TEST(LookAt, TurnsBitForBitAsGlmComposesIt) {
  testing_support::World world;
  Object& parent = world.Create("Parent");
  Object& o = world.Create("O", &parent);
  parent.transform().localRotation = engine::EulerDegrees({0, 30, 0});
  o.transform().localPosition = {1, 0.5f, -2};
  engine::RandomStream random(7);
  const glm::vec3 ups[] = {{0, 1, 0}, {0, 2, 0}, {-0.0f, 1, 0}, {0, -1, 0}, {1, 1, 0}};
  // Offsets from the object: along the up hint both ways, none, too short to turn, just long
  // enough, half way up (where a longer up hint, not normalized, would flip), then spread about.
  std::vector<glm::vec3> offsets = {{0, 9, 0},     {0, -4, 0}, {0, 0, 0},  {0, 0, 5e-7f},
                                    {0, 0, 2e-6f}, {-3, 0, 0}, {1, 0, 1},  {0.001f, 100, 0},
                                    {0, 1, -0.0f}, {0, 1, 1},  {-1, -1, 0}};
  for (int i = 0; i < 300; ++i)
    offsets.push_back(
        {random.Range(-50.0f, 50.0f), random.Range(-5.0f, 5.0f), random.Range(-50.0f, 50.0f)});
  for (const glm::vec3& up : ups) {
    for (const glm::vec3& offset : offsets) {
      const glm::vec3 target = o.transform().position() + offset;
      const glm::quat before(0.5f, 0.5f, -0.5f, 0.5f);
      o.transform().SetRotation(before);
      const glm::quat start = o.transform().rotation();
      glm::quat want = start;
      glm::vec3 dir = target - o.transform().position();
      if (glm::length(dir) >= 1e-6f) {
        dir = glm::normalize(dir);
        glm::vec3 u = up;
        if (std::abs(glm::dot(dir, glm::normalize(u))) > 0.9999f) u = glm::vec3(0, 0, 1);
        o.transform().SetRotation(glm::quatLookAtLH(dir, u));
        want = o.transform().rotation();
        o.transform().SetRotation(before);
      }
      o.transform().LookAt(target, up);
      EXPECT_TRUE(SameBits(o.transform().rotation(), want))
          << "up " << up.x << "," << up.y << " target " << target.x << "," << target.y << ","
          << target.z;
    }
  }
}

}  // namespace
}  // namespace core_test
