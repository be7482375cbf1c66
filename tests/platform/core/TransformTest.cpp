// Transforms keep their world pose cached: every way a chain can change (a local field, a world
// setter, a rotation, a new parent) reaches the cached poses below it, change stamps say what
// moved since a look, and watched transforms are listed once per change until the list is taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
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

}  // namespace
}  // namespace core_test
