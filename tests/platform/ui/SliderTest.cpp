/*
 * Checks how a slider stores a value and reports it to a bound operation. The fixture binds
 * onValueChanged to a probe that records each float it gets, so the recorded list shows both which
 * calls raised an event and what value was passed. The last test uses a second slider on a canvas
 * to check the fill and pointer input.
 */
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/TypeRegistry.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiRect.h"
#include "support/World.h"

namespace engine {

// A scene behaviour with a float operation, bound the way a scene binds a volume slider.
class VolumeProbe : public Behaviour {
 public:
  std::vector<float> received;
  void SetVolume(float v) { received.push_back(v); }
  static void Describe(TypeInfo<VolumeProbe>& t) { t.op("SetVolume", &VolumeProbe::SetVolume); }
};
// SetUp looks the type and its operation up by name, which needs this registration.
BUSGAME_REGISTER(VolumeProbe)

namespace {

class SliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Binding b;
    b.target = &probe;
    b.op = TypeRegistry::Find("VolumeProbe")->FindOp("SetVolume");
    // Makes the binding pass the slider's new value; no fixed argument is set here.
    b.dynamic = true;
    slider.onValueChanged.Add(b);
  }
  testing_support::World world;
  Slider& slider = world.Spawn<Slider>("Slider");
  VolumeProbe& probe = world.Spawn<VolumeProbe>("Game");
};

TEST_F(SliderTest, PassesTheNewValueOnlyWhenItChanges) {
  slider.SetValue(0.25f);
  slider.SetValue(0.25f);  // same value: no event
  slider.SetValue(0.0f);
  EXPECT_EQ(probe.received, (std::vector<float>{0.25f, 0.0f}));
  EXPECT_FLOAT_EQ(slider.value(), 0.0f);
}

TEST_F(SliderTest, ClampsAndRoundsBeforeComparing) {
  slider.minValue = 0;
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  slider.SetValue(3.4f);   // -> 3
  slider.SetValue(2.6f);   // -> 3 again: no event
  slider.SetValue(42.0f);  // -> 10
  slider.SetValue(11.0f);  // -> 10 again: no event
  slider.SetValue(-5.0f);  // -> 0
  EXPECT_EQ(probe.received, (std::vector<float>{3.0f, 10.0f, 0.0f}));
}

TEST_F(SliderTest, WithoutNotifyAndNaNCallNothing) {
  slider.SetValueWithoutNotify(0.7f);
  // NaN compares unequal to everything, so a plain change check would let it through; the stored
  // 0.7 must survive.
  slider.SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(probe.received.empty());
  EXPECT_FLOAT_EQ(slider.value(), 0.7f);
}

// A loading bar is set by code while the panel is being shown: no interactivity needed.
TEST_F(SliderTest, CodeSetsTheValueOfANonInteractableSlider) {
  slider.interactable = false;
  slider.SetValue(0.5f);
  EXPECT_EQ(probe.received, std::vector<float>{0.5f});
}

TEST_F(SliderTest, FillFollowsTheValueAndThePointerSetsIt) {
  using namespace ui_test;
  Object& canvas = MakeCanvas(world);
  Object& bar = MakeRect(world, canvas, "Bar", {0.5f, 0.5f}, {200, 20});  // x 540..740
  Object& fill = MakeRect(world, bar, "Fill", {0, 0}, {0, 0});
  auto& s = bar.AddComponent<Slider>();
  s.fillRect = &fill;
  s.SetValue(0.25f);
  EXPECT_FLOAT_EQ(fill.GetComponent<UiRect>()->anchorMax.get().x, 0.25f);
  // 690 is 150 pixels into the 200 pixel bar, giving 0.75; 2000 lies far beyond its right end and
  // clamps to 1.
  s.SetValueFromScreenPoint({690, 360}, kScreen);
  EXPECT_FLOAT_EQ(s.value(), 0.75f);
  s.SetValueFromScreenPoint({2000, 360}, kScreen);
  EXPECT_FLOAT_EQ(s.value(), 1.0f);
}

}  // namespace
}  // namespace engine
