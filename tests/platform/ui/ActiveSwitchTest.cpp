/*
 * Loads a small scene from text in which one button's click runs two bindings, each calling
 * SetActive with a fixed argument on a different panel's ActiveSwitch. Main starts inactive, so
 * its binding has to reach a component on a hidden object.
 */
#include "platform/ui/ActiveSwitch.h"

#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "support/Fixtures.h"
#include "support/World.h"

namespace engine {
namespace {

// A continue button that closes its panel and shows the next one, wired in a scene file.
TEST(ActiveSwitchTest, AButtonBindingHidesOnePanelAndShowsAHiddenOne) {
  testing_support::World w;
  testing_support::LoadSceneText(w, R"({"scene": "Panels", "objects": [
    {"name": "Profile", "components": [{"type": "ActiveSwitch"}], "children": [
      {"name": "Continue", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "/Profile:ActiveSwitch", "op": "SetActive", "arg": false},
        {"target": "/Main:ActiveSwitch", "op": "SetActive", "arg": true}]}}]}]},
    {"name": "Main", "active": false, "components": [{"type": "ActiveSwitch"}]}]})");
  w.Frames(1);
  // The first binding hides the panel that holds this very button, and the second must still run.
  w.engine().FindPath("/Profile/Continue")->GetComponent<Button>()->Click();
  EXPECT_FALSE(w.engine().FindPath("/Profile")->activeSelf());
  EXPECT_TRUE(w.engine().FindPath("/Main")->activeSelf());
  EXPECT_FALSE(w.log().Contains("error"));
}

}  // namespace
}  // namespace engine
