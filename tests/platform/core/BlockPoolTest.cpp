#include "platform/core/BlockPool.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/AddressSanitized.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "support/World.h"

namespace {

using engine::BlockPool;
using engine::kAddressSanitized;
using engine::Ref;
using testing_support::World;

struct Probe : engine::Behaviour {
  int value = 7;
};

// Objects and components destroyed at the end of a frame give their blocks back; whatever is
// made in those blocks afterwards, a handle to the destroyed one reads as empty.
TEST(BlockPool, HandlesToDestroyedEntitiesStayEmptyWhenTheirMemoryIsReused) {
  World w;
  std::vector<Ref<engine::Object>> objects;
  std::vector<Ref<Probe>> probes;
  std::set<const void*> blocks;
  for (int i = 0; i < 50; ++i) {
    engine::Object& o = w.Create("Gone");
    Probe& p = w.Add<Probe>(o);
    objects.emplace_back(o);
    probes.emplace_back(p);
    blocks.insert(&o);
    blocks.insert(&p);
    engine::Destroy(o);
  }
  w.Frames(1);
  int reused = 0;
  for (int i = 0; i < 50; ++i) {
    engine::Object& o = w.Create("New");
    Probe& p = w.Add<Probe>(o);
    reused += static_cast<int>(blocks.count(&o) + blocks.count(&p));
    EXPECT_EQ(p.value, 7);
    EXPECT_EQ(Ref<Probe>(p).get(), &p);
  }
  for (const auto& r : objects) EXPECT_EQ(r.get(), nullptr);
  for (const auto& r : probes) EXPECT_EQ(r.get(), nullptr);
  // Without the sanitizer the new entities take the old blocks; with it, not yet (quarantine).
  if (kAddressSanitized) {
    EXPECT_EQ(reused, 0);
  } else {
    EXPECT_EQ(reused, 100);
  }
}

// Under the sanitizer a block is lent again only after kQuarantine later blocks of its size came
// back, and reading it while it waits is reported as a use after free would be.
TEST(BlockPool, UnderTheSanitizerFreedBlocksArePoisonedAndHeldBack) {
  if (!kAddressSanitized) GTEST_SKIP() << "built without AddressSanitizer";
  constexpr std::size_t kSize = 1000;  // a size few classes have
  void* first = BlockPool::Take(kSize);
  BlockPool::Give(first, kSize);
  EXPECT_DEATH(
      {
        volatile char c = *static_cast<volatile char*>(first);
        (void)c;
      },
      "use-after-poison");
  std::vector<void*> later;
  bool lentAgain = false;
  for (std::size_t i = 0; i <= BlockPool::kQuarantine && !lentAgain; ++i) {
    void* b = BlockPool::Take(kSize);
    lentAgain = b == first;
    later.push_back(b);
  }
  EXPECT_FALSE(lentAgain);
  for (void* b : later) BlockPool::Give(b, kSize);
}

}  // namespace
