// Finding a scene's button by what it calls: the one a depth-first walk of the roots meets first,
// whatever order the buttons were made in, inactive ones too; of one object's buttons the last.
#include "app/SceneSearch.h"

#include <gtest/gtest.h>

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "support/World.h"

namespace {

using engine::Button;
using engine::Object;

class SceneSearchTest : public ::testing::Test {
 protected:
  testing_support::World world;

  // A button whose click calls the button type's operation op.
  Button& Calling(Object& o, const char* op) {
    Button& b = o.AddComponent<Button>();
    engine::Binding binding;
    binding.target = &b;
    binding.op = engine::TypeRegistry::Find("Button")->FindOp(op);
    b.onClick.Add(binding);
    return b;
  }
};

TEST_F(SceneSearchTest, TheFirstInTheWalkOfTheRootsWins) {
  Object& first = world.Create("First");
  Object& second = world.Create("Second");
  Button& late = Calling(second, "Press");  // made before the buttons the walk meets earlier
  Object& deep = world.Create("Deep", &world.Create("Group", &first));
  Button& inFirst = Calling(deep, "Press");
  EXPECT_EQ(FindButtonInScene(world.engine(), "Press"), &inFirst);

  Button& onGroup = Calling(*deep.parent(), "Press");  // an ancestor comes before its children
  EXPECT_EQ(FindButtonInScene(world.engine(), "Press"), &onGroup);

  deep.parent()->SetActive(false);  // inactive ones count
  EXPECT_EQ(FindButtonInScene(world.engine(), "Press"), &onGroup);

  Button& alsoOnGroup = Calling(*deep.parent(), "Press");  // the object's last one
  EXPECT_EQ(FindButtonInScene(world.engine(), "Press"), &alsoOnGroup);
  EXPECT_EQ(FindButton(first, "Press"), &alsoOnGroup);

  EXPECT_EQ(FindButtonInScene(world.engine(), "Click"), nullptr);
  EXPECT_EQ(FindButton(second, "Press"), &late);
}

}  // namespace
