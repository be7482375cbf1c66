#include "platform/ui/Selectable.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiFixture.h"
#include "support/World.h"

namespace engine {
namespace {

using namespace ui_test;

// Three buttons in a column and one to the right of the middle one.
class NavigationTest : public ::testing::Test {
 protected:
  Button& At(const char* name, glm::vec2 pos) {
    return MakeRect(world, canvas, name, {0.5f, 0.5f}, {160, 60}, pos).AddComponent<Button>();
  }
  testing_support::World world;
  EventSystem& es = world.Spawn<EventSystem>("EventSystem");
  Object& canvas = MakeCanvas(world);
  Button& top = At("Top", {0, 150});
  Button& middle = At("Middle", {0, 0});
  Button& bottom = At("Bottom", {0, -150});
  Button& side = At("Side", {300, 50});
};

TEST_F(NavigationTest, AutomaticPicksTheNearestInTheDirection) {
  EXPECT_EQ(middle.FindSelectableOnUp(), &top);
  EXPECT_EQ(middle.FindSelectableOnDown(), &bottom);
  EXPECT_EQ(middle.FindSelectableOnRight(), &side);
  EXPECT_EQ(top.FindSelectableOnUp(), nullptr);  // nothing above the top
  EXPECT_EQ(middle.FindSelectableOnLeft(), nullptr);
}

TEST_F(NavigationTest, SkipsControlsThatCannotTakeFocus) {
  bottom.interactable = false;
  EXPECT_EQ(middle.FindSelectableOnDown(), nullptr);
  top.gameObject().SetActive(false);
  EXPECT_EQ(bottom.FindSelectableOnUp(), &middle);
  EXPECT_EQ(middle.FindSelectableOnUp(), &side);  // the side button reaches above the middle one
}

TEST_F(NavigationTest, ExplicitAndNone) {
  middle.navigation = "Explicit";
  middle.selectOnDown = &top;
  EXPECT_EQ(middle.FindSelectableOnDown(), &top);
  EXPECT_EQ(middle.FindSelectableOnUp(), nullptr);
  top.navigation = "None";
  EXPECT_EQ(bottom.FindSelectableOnUp(), &middle);
  EXPECT_EQ(top.FindSelectableOnDown(), nullptr);
}

TEST_F(NavigationTest, SelectionIsTheEventSystemsFocus) {
  es.firstSelected = &middle.gameObject();
  world.Frames(1);  // Start gives the first control the focus
  EXPECT_EQ(es.currentSelected(), &middle);
  EXPECT_TRUE(middle.isSelected());
  top.Select();
  EXPECT_EQ(es.currentSelectedGameObject(), &top.gameObject());
  EXPECT_EQ(EventSystem::current(), &es);
  es.gameObject().SetActive(false);
  EXPECT_EQ(EventSystem::current(), nullptr);
}

// The current event system is the first made of those enabled on active objects, after each
// way one is switched: disabled and enabled again, its object hidden and shown, one made, one
// destroyed.
TEST(CurrentEventSystem, IsTheFirstMadeOfTheEnabledOnes) {
  testing_support::World world;
  std::vector<EventSystem*> made;
  for (const char* name : {"A", "B", "C"}) made.push_back(&world.Spawn<EventSystem>(name));
  world.Frames(1);
  const auto expectFirst = [&](const char* when) {
    EventSystem* first = nullptr;
    for (EventSystem* es : made)
      if (es && es->isActiveAndEnabled()) {
        first = es;
        break;
      }
    EXPECT_EQ(EventSystem::current(), first) << when;
  };
  expectFirst("at the start");
  made[0]->SetEnabled(false);
  expectFirst("the first disabled");
  made[1]->gameObject().SetActive(false);
  expectFirst("the second's object hidden");
  made[0]->SetEnabled(true);
  expectFirst("the first enabled again");
  made[1]->gameObject().SetActive(true);
  made[0]->gameObject().SetActive(false);
  expectFirst("the second shown, the first hidden");
  made.push_back(&world.Spawn<EventSystem>("D"));
  world.Frames(1);
  expectFirst("a fourth made");
  Destroy(made[1]->gameObject());
  world.Frames(1);
  made[1] = nullptr;
  expectFirst("the second destroyed");
  made[2]->SetEnabled(false);
  expectFirst("the third disabled: the one made last");
}

}  // namespace
}  // namespace engine
