// The shrinking button: spring-back timing in physics steps and quick repeated presses.
#include <gtest/gtest.h>

#include "gameplay/ButtonAnimation.h"
#include "support/World.h"

namespace {

using testing_support::World;

// One physics step per frame.
struct ButtonFixture {
  World w{0.02};
  engine::Object& button = w.Create("Button");
  ButtonAnimation& anim = [this]() -> ButtonAnimation& {
    button.transform().localScale = {2, 4, 3};
    return w.Add<ButtonAnimation>(button);
  }();
  glm::vec3 scale() const { return button.transform().localScale; }
};

TEST(ButtonAnimation, SpringsBackToTheExactInitialSizeOnTheSixthGrowthStep) {
  ButtonFixture f;
  f.w.Frames(1);
  f.anim.Go_Press();
  EXPECT_EQ(f.scale(), glm::vec3(1, 2, 1));
  f.anim.Go_Release();
  EXPECT_EQ(f.scale(), glm::vec3(1, 2, 1));

  f.w.Frames(5);  // 0.5 x 1.15^5 of the size: just past it, not yet snapped
  EXPECT_NEAR(f.scale().y, 4 * 0.5 * 2.0113571875, 1e-4);
  EXPECT_TRUE(f.anim.GO);
  f.w.Frames(1);
  EXPECT_EQ(f.scale(), glm::vec3(2, 4, 1));
  EXPECT_FALSE(f.anim.GO);
  f.w.Frames(3);
  EXPECT_EQ(f.scale(), glm::vec3(2, 4, 1));
}

TEST(ButtonAnimation, APressDuringTheSpringBackHoldsHalfSizeUntilTheLastRelease) {
  ButtonFixture f;
  f.w.Frames(1);
  f.anim.Go_Press();
  f.anim.Go_Release();
  f.w.Frames(2);
  EXPECT_GT(f.scale().y, 2.0f);
  f.anim.Go_Press();
  f.w.Frames(20);
  EXPECT_EQ(f.scale(), glm::vec3(1, 2, 1));
  f.anim.Go_Release();
  f.w.Frames(6);
  EXPECT_EQ(f.scale(), glm::vec3(2, 4, 1));
}

}  // namespace
