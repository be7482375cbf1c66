#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/World.h"

namespace engine {
namespace {

struct Recorded {
  std::vector<std::string> events;
  void Listen(Button& b) {
    b.onPress.AddListener([this] { events.push_back("press"); });
    b.onRelease.AddListener([this] { events.push_back("release"); });
    b.onClick.AddListener([this] { events.push_back("click"); });
  }
};

class ButtonTest : public ::testing::Test {
 protected:
  testing_support::World world;
  Object& object = world.Create("Btn");
  Button& button = object.AddComponent<Button>();
  Recorded rec;
  void SetUp() override { rec.Listen(button); }
};

TEST_F(ButtonTest, EachOperationCallsItsOwnList) {
  button.Press();
  button.Release();
  button.Click();
  EXPECT_EQ(rec.events, (std::vector<std::string>{"press", "release", "click"}));
}

// A button the player can't use must not act, whichever way it was made unusable.
TEST_F(ButtonTest, RefusesWhenNotInteractableDisabledOrInactive) {
  struct Case {
    const char* name;
    void (*make)(Object&, Button&);
  };
  const Case cases[] = {
      {"not interactable", [](Object&, Button& b) { b.interactable = false; }},
      {"disabled", [](Object&, Button& b) { b.SetEnabled(false); }},
      {"object inactive", [](Object& o, Button&) { o.SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::World w;
    Object& o = w.Create("Btn");
    Button& b = o.AddComponent<Button>();
    Recorded r;
    r.Listen(b);
    c.make(o, b);
    b.Press();
    b.Click();
    b.Release();
    EXPECT_TRUE(r.events.empty());
  }
}

TEST_F(ButtonTest, InactiveParentRefusesToo) {
  Object& parent = world.Create("Panel");
  object.SetParent(&parent);
  parent.SetActive(false);
  button.Click();
  EXPECT_TRUE(rec.events.empty());
  parent.SetActive(true);
  button.Click();
  EXPECT_EQ(rec.events, std::vector<std::string>{"click"});
}

// A held pedal made non-interactable must still get its release, or its hold never ends.
TEST_F(ButtonTest, ReleaseEndsAHoldEvenAfterInteractableWasCleared) {
  button.Press();
  button.interactable = false;
  button.Release();
  EXPECT_EQ(rec.events, (std::vector<std::string>{"press", "release"}));
  EXPECT_FALSE(button.isPressed());
  button.Release();  // nothing held any more, and not interactable
  EXPECT_EQ(rec.events.size(), 2u);
}

// Hiding, deactivating, disabling or destroying a held button ends its hold at that moment: the
// release comes once, and the later pointer or key release finds nothing held.
TEST(ButtonHold, EndsWhenTheButtonStopsBeingUsable) {
  struct Case {
    const char* name;
    void (*take)(testing_support::World&, Object& panel, Button&);
  };
  const Case cases[] = {
      {"panel hidden", [](testing_support::World&, Object& p, Button&) { p.SetActive(false); }},
      {"object deactivated",
       [](testing_support::World&, Object&, Button& b) { b.gameObject().SetActive(false); }},
      {"disabled", [](testing_support::World&, Object&, Button& b) { b.SetEnabled(false); }},
      {"destroyed",
       [](testing_support::World& w, Object&, Button& b) {
         Destroy(b.gameObject());
         w.Frames(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::World w;
    Object& panel = w.Create("Panel");
    Button& b = w.Create("Pedal", &panel).AddComponent<Button>();
    Recorded r;
    r.Listen(b);
    b.Press();
    c.take(w, panel, b);
    EXPECT_EQ(r.events, (std::vector<std::string>{"press", "release"}));
    if (std::string(c.name) != "destroyed") {
      EXPECT_FALSE(b.isPressed());
      b.Release();  // the finger lifts later
      EXPECT_EQ(r.events.size(), 2u);
    }
  }
}

// A failing binding is logged and the others still run.
TEST_F(ButtonTest, FailingListenerDoesNotStopTheRest) {
  Button& other = world.Create("Other").AddComponent<Button>();
  int calls = 0;
  other.onClick.AddListener([] { throw EngineError("boom"); });
  other.onClick.AddListener([&] { ++calls; });
  other.Click();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(world.log().Contains("error: "));
}

}  // namespace
}  // namespace engine
