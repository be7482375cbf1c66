#include "platform/ui/UiHit.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiLayout.h"
#include "support/World.h"

namespace engine {
namespace {

using namespace ui_test;

class UiHitTest : public ::testing::Test {
 protected:
  testing_support::World world;
  Object& canvas = MakeCanvas(world);
};

TEST_F(UiHitTest, AnchorsPivotAndOffsetPlaceTheRect) {
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, size, pos;
    UiBox expected;
  };
  const Case cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}, {{590, 335}, {690, 385}}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {{10, 20}, {110, 70}}},
      {"top-right, pivot top-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {100, 50},
       {0, 0},
       {{1180, 670}, {1280, 720}}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {-40, -20},
       {0, 0},
       {{20, 10}, {1260, 710}}},
      {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 80}, {0, 0}, {{0, 0}, {1280, 80}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object& o = world.Create(c.name, &canvas);
    auto& r = o.AddComponent<UiRect>();
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.sizeDelta = c.size;
    r.anchoredPosition = c.pos;
    const UiBox box = *UiLayout::ScreenRect(o, kScreen);
    EXPECT_FLOAT_EQ(box.min.x, c.expected.min.x);
    EXPECT_FLOAT_EQ(box.min.y, c.expected.min.y);
    EXPECT_FLOAT_EQ(box.max.x, c.expected.max.x);
    EXPECT_FLOAT_EQ(box.max.y, c.expected.max.y);
  }
}

// Children lay out inside their parent's rect, and a parent's scale shrinks them with it.
TEST_F(UiHitTest, NestingAndScaleCarryToChildren) {
  Object& panel = MakeRect(world, canvas, "Panel", {0, 0}, {400, 200}, {200, 100});  // 0..400
  Object& child = MakeRect(world, panel, "Child", {1, 1}, {100, 100}, {-50, -50});   // 300..400
  UiBox box = *UiLayout::ScreenRect(child, kScreen);
  EXPECT_FLOAT_EQ(box.min.x, 300);
  EXPECT_FLOAT_EQ(box.max.y, 200);
  panel.transform().localScale = {0.5f, 0.5f, 1};  // about the panel's centre (200, 100)
  box = *UiLayout::ScreenRect(child, kScreen);
  EXPECT_FLOAT_EQ(box.min.x, 250);
  EXPECT_FLOAT_EQ(box.max.x, 300);
  EXPECT_FLOAT_EQ(box.max.y, 150);
}

TEST_F(UiHitTest, CanvasScalesToTheScreen) {
  Object& o = MakeRect(world, canvas, "Corner", {1, 1}, {100, 100}, {-50, -50});
  const UiBox box = *UiLayout::ScreenRect(o, {2560, 1440});  // twice the reference
  EXPECT_FLOAT_EQ(box.min.x, 2360);
  EXPECT_FLOAT_EQ(box.max.x, 2560);
  EXPECT_FALSE(UiLayout::ScreenRect(world.Create("Loose"), kScreen).has_value());
}

TEST_F(UiHitTest, TopmostElementWinsAndCoversWhatIsBelow) {
  Object& a = MakeRect(world, canvas, "A", {.5f, .5f}, {200, 200});
  Button& first = a.AddComponent<Button>();
  Object& b = MakeRect(world, canvas, "B", {.5f, .5f}, {100, 100}, {50, 0});  // later: on top
  Button& second = b.AddComponent<Button>();
  EXPECT_EQ(UiHit(kScreen / 2.0f, kScreen).selectable, &second);
  EXPECT_EQ(UiHit({560, 360}, kScreen).selectable, &first);  // only A is there
  EXPECT_EQ(UiHit({10, 10}, kScreen).object, nullptr);

  // An image above both blocks them; one that ignores hits does not.
  Object& cover = MakeRect(world, canvas, "Cover", {.5f, .5f}, {400, 400});
  auto& image = cover.AddComponent<Image>();
  EXPECT_EQ(UiHit(kScreen / 2.0f, kScreen).object, &cover);
  EXPECT_EQ(UiHit(kScreen / 2.0f, kScreen).selectable, nullptr);
  image.raycastTarget = false;
  EXPECT_EQ(UiHit(kScreen / 2.0f, kScreen).selectable, &second);
  cover.SetActive(false);
  image.raycastTarget = true;
  EXPECT_EQ(UiHit(kScreen / 2.0f, kScreen).selectable, &second);
}

TEST_F(UiHitTest, LabelHitGoesToItsButtonUnlessTheButtonIsNotInteractable) {
  Object& btn = MakeRect(world, canvas, "Btn", {.5f, .5f}, {200, 80});
  Button& button = btn.AddComponent<Button>();
  btn.AddComponent<Image>();
  Object& label = world.Create("Label", &btn);  // no UiRect: fills the button
  label.AddComponent<Text>().text = "Go";
  const UiHitResult hit = UiHit(kScreen / 2.0f, kScreen);
  EXPECT_EQ(hit.object, &label);
  EXPECT_EQ(hit.selectable, &button);
  button.interactable = false;
  EXPECT_EQ(UiHit(kScreen / 2.0f, kScreen).selectable, nullptr);  // blocked, not passed on
}

// The hit at every point of a grid is the topmost catching element of the drawn list (Collect,
// walked backwards), on a tree of overlapping, nested and scaled elements: a child outside its
// parent's rect, a parent under its own child, a disabled image on a button, an image that
// ignores hits beside one that takes them, a button without a graphic, and the focused button
// (its focus ring is drawn over it and never hit).
TEST_F(UiHitTest, AtEveryPointTheHitIsTheTopmostCatchingDrawnElement) {
  Object& panel = MakeRect(world, canvas, "Panel", {.5f, .5f}, {600, 400});
  panel.AddComponent<Image>();
  Object& wide = MakeRect(world, panel, "Wide", {1, 1}, {300, 100}, {0, 0});  // past the edge
  Button& wideButton = wide.AddComponent<Button>();
  Object& inner = MakeRect(world, panel, "Inner", {.25f, .5f}, {200, 200});
  inner.transform().localScale = {0.5f, 1.5f, 1};
  inner.AddComponent<Image>().raycastTarget = false;
  inner.AddComponent<Text>().text = "label";
  Object& small = MakeRect(world, inner, "Small", {.5f, .5f}, {50, 50}, {20, 0});
  small.AddComponent<Button>();
  small.AddComponent<Image>().SetEnabled(false);
  Object& bare = MakeRect(world, canvas, "Bare", {.3f, .3f}, {150, 150});
  bare.AddComponent<Button>();
  Object& ghost = MakeRect(world, bare, "Ghost", {0, 0}, {120, 120});
  ghost.AddComponent<Image>().raycastTarget = false;
  EventSystem& events = world.Spawn<EventSystem>("EventSystem");
  world.Frames(1);
  events.SetSelectedGameObject(&wide);
  ASSERT_EQ(EventSystem::current(), &events);
  ASSERT_EQ(events.currentSelected(), &wideButton);

  const Canvas& c = *canvas.GetComponent<Canvas>();
  int hits = 0;
  for (float x = 2; x < kScreen.x; x += 17) {
    for (float y = 3; y < kScreen.y; y += 13) {
      const glm::vec2 p{x, y};
      Object* expected = nullptr;
      const std::vector<UiElement> drawn = UiLayout::Collect(c, kScreen);
      for (auto it = drawn.rbegin(); it != drawn.rend() && !expected; ++it) {
        const bool catches = !it->focusRing &&
                             (it->graphic ? it->graphic->raycastTarget : it->selectable != nullptr);
        if (catches && it->rect.Contains(p)) expected = it->object;
      }
      ASSERT_EQ(UiHit(c, p, kScreen).object, expected) << x << ", " << y;
      if (expected) ++hits;
    }
  }
  EXPECT_GT(hits, 100);  // the grid reaches the elements
}

TEST_F(UiHitTest, HigherSortOrderCanvasIsOnTop) {
  Object& overlay = MakeCanvas(world, 10, "Overlay");
  Object& low = MakeRect(world, canvas, "Low", {.5f, .5f}, {100, 100});
  low.AddComponent<Button>();
  Object& high = MakeRect(world, overlay, "High", {.5f, .5f}, {100, 100});
  Button& top = high.AddComponent<Button>();
  EXPECT_EQ(UiHit(kScreen / 2.0f, kScreen).selectable, &top);
  overlay.GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(UiHit(kScreen / 2.0f, kScreen).object, &low);
}

}  // namespace
}  // namespace engine
