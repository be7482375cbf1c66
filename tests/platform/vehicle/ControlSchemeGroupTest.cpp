// A scheme's group of controls shows its children only in its own scheme, and follows a change
// of scheme in the middle of a level.
#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "platform/vehicle/ControlSchemeGroup.h"
#include "platform/vehicle/MobileControls.h"
#include "support/World.h"

namespace {

using engine::ControlSchemeGroup;
using Mode = engine::MobileControls::Mode;

TEST(ControlSchemeGroup, ShowsItsChildrenOnlyInItsOwnScheme) {
  struct Case {
    Mode group, start, later;
    bool shownAtStart, shownLater;
  };
  // In the first row a Buttons group starts in its own scheme with both children on, then the
  // switch to SteeringWheel must turn both off.
  const Case cases[] = {
      {Mode::Buttons, Mode::Buttons, Mode::SteeringWheel, true, false},
      {Mode::Buttons, Mode::SteeringWheel, Mode::Buttons, false, true},
      {Mode::SteeringWheel, Mode::SteeringWheel, Mode::Buttons, true, false},
  };
  for (const Case& c : cases) {
    testing_support::World w;
    engine::MobileControls::mode = c.start;
    auto& group = w.Spawn<ControlSchemeGroup>("Arrows");
    group.scheme = c.group;
    auto& left = w.Create("Left", &group.gameObject());
    auto& right = w.Create("Right", &group.gameObject());
    // Starts in the opposite state to the one expected, so the first check passes only if the
    // group really sets this child: in the first row it is off and has to be turned on.
    right.SetActive(!c.shownAtStart);
    w.Frames(1);
    EXPECT_EQ(left.activeSelf(), c.shownAtStart);
    EXPECT_EQ(right.activeSelf(), c.shownAtStart);
    engine::MobileControls::mode = c.later;
    w.Frames(1);
    EXPECT_EQ(left.activeSelf(), c.shownLater);
    EXPECT_EQ(right.activeSelf(), c.shownLater);
  }
  // The mode is static and outlives each World, so it is put back for later tests whichever row
  // comes last.
  engine::MobileControls::mode = Mode::Buttons;
}

}  // namespace
