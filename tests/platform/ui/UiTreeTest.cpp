// The laid-out canvases that hit tests and rects read (UiTree, kept from one question to the next)
// against a fresh layout (UiLayout::Collect) after each way the UI can change, asked in the frame
// of the change and after the next frame: what is kept must never be what was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/LiveList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiHit.h"
#include "platform/ui/UiLayout.h"
#include "support/World.h"

namespace engine {
namespace {

using namespace ui_test;

// The root canvases, found afresh (UiLayout keeps its own list).
std::vector<const Canvas*> FreshRoots() {
  std::vector<const Canvas*> roots;
  for (const Canvas* c : LiveList<Canvas>::All()) {
    if (!c->isActiveAndEnabled()) continue;
    const Object* p = c->gameObject().parent();
    while (p && !p->GetComponent<Canvas>()) p = p->parent();
    if (!p) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return roots;
}

// The object a fresh layout says a hit at p finds (the topmost element of Collect that holds
// the point and catches it) and its nearest interactable control.
UiHitResult FreshHit(const std::vector<UiElement>& fresh, glm::vec2 p) {
  Object* object = nullptr;
  for (auto it = fresh.rbegin(); it != fresh.rend() && !object; ++it)
    if (!it->focusRing && it->rect.Contains(p) &&
        (it->graphic ? it->graphic->raycastTarget : it->selectable != nullptr))
      object = it->object;
  Selectable* handler = object ? object->GetComponentInParent<Selectable>() : nullptr;
  if (handler && !handler->IsInteractable()) handler = nullptr;
  return {object, handler};
}

// Every hit test of a grid over the screen and every element's rect agree with a fresh layout.
// The watched point is tested first and last (the point tested last is kept, with what holds it,
// for the next test there: the pilot tests the steering wheel's centre frame after frame).
void ExpectFresh(const std::string& when, glm::vec2 watched = {-1, -1}) {
  SCOPED_TRACE(when);
  const glm::vec2 screen = Screen::size();
  std::vector<UiElement> fresh;  // every root canvas's, bottom first
  for (const Canvas* c : FreshRoots())
    for (const UiElement& e : UiLayout::Collect(*c, screen)) fresh.push_back(e);
  const UiHitResult watchedHit = UiHit(watched, screen), watchedFresh = FreshHit(fresh, watched);
  EXPECT_EQ(watchedHit.object, watchedFresh.object) << "at the watched point";
  EXPECT_EQ(watchedHit.selectable, watchedFresh.selectable) << "at the watched point";
  for (const UiElement& e : fresh) {
    if (e.focusRing) continue;
    const auto rect = UiLayout::ScreenRect(*e.object, screen);
    ASSERT_TRUE(rect) << e.object->path();
    EXPECT_EQ(rect->min, e.rect.min) << e.object->path();
    EXPECT_EQ(rect->max, e.rect.max) << e.object->path();
  }
  int wrong = 0;
  for (float x = 5; x < screen.x; x += 30)
    for (float y = 5; y < screen.y; y += 30) {
      const glm::vec2 p{x, y};
      const UiHitResult hit = UiHit(p, screen), want = FreshHit(fresh, p);
      if (hit.object != want.object || hit.selectable != want.selectable) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << "points hit otherwise than a fresh layout says";
  UiHit(watched, screen);
}

// A panel with a button and a slider, a cover over the button that is switched off, a bare
// grouping object, a second panel, and an overlay canvas above with a badge over the panel.
struct Ui {
  testing_support::World world;
  Object& canvas = MakeCanvas(world, 0);
  Object& panel = MakeRect(world, canvas, "Panel", {0.5f, 0.5f}, {600, 400});
  Object& button = MakeRect(world, panel, "Button", {0.5f, 0.5f}, {200, 80}, {-100, 0});
  Object& label = MakeRect(world, button, "Label", {0.5f, 0.5f}, {180, 60});
  Object& cover = MakeRect(world, panel, "Cover", {0.5f, 0.5f}, {300, 120}, {-100, 0});
  Object& group = world.Create("Group", &panel);
  Object& other = MakeRect(world, canvas, "Other", {0, 0}, {300, 200}, {200, 150});
  Object& slider = MakeRect(world, panel, "Slider", {0.5f, 0}, {400, 40}, {0, 60});
  Object& fill = MakeRect(world, slider, "Fill", {0, 0}, {0, 0});
  Object& overlay = MakeCanvas(world, 1, "Overlay");
  Object& badge = MakeRect(world, overlay, "Badge", {0.5f, 0.5f}, {100, 100}, {150, 50});

  Ui() {
    panel.AddComponent<Image>();
    button.AddComponent<Image>();
    button.AddComponent<Button>();
    label.AddComponent<Image>().raycastTarget = false;
    cover.AddComponent<Image>();
    cover.SetActive(false);
    other.AddComponent<Image>();
    other.AddComponent<Button>();
    auto& s = slider.AddComponent<Slider>();
    s.minValue = 0;
    s.maxValue = 1;
    s.fillRect = &fill;
    fill.AddComponent<Image>();
    auto& f = *fill.GetComponent<UiRect>();
    f.anchorMin = glm::vec2(0, 0);
    f.anchorMax = glm::vec2(0.5f, 1);
    badge.AddComponent<Image>();
    world.Frames(1);
  }
};

TEST(UiTreeTest, EveryChangeReachesTheHitTestsAndRects) {
  struct Case {
    const char* name;
    std::function<void(Ui&)> change;
  };
  const Case cases[] = {
      {"a rect moved",
       [](Ui& u) {
         u.button.GetComponent<UiRect>()->anchoredPosition = {50, 90};
       }},
      {"a rect moved along one axis",
       [](Ui& u) {
         u.button.GetComponent<UiRect>()->anchoredPosition = {-100, 40};
       }},
      {"a rect written with what it holds, then moved",
       [](Ui& u) {
         UiRect& r = *u.button.GetComponent<UiRect>();
         r.anchoredPosition = r.anchoredPosition.get();
         UiHit({0, 0}, Screen::size());
         r.sizeDelta = {200, 81};
       }},
      {"its parent resized",
       [](Ui& u) {
         u.panel.GetComponent<UiRect>()->sizeDelta = {300, 500};
       }},
      {"its parent anchored elsewhere",
       [](Ui& u) {
         UiRect& r = *u.panel.GetComponent<UiRect>();
         r.anchorMin = r.anchorMax = glm::vec2(0.2f, 0.7f);
       }},
      {"a pivot changed",
       [](Ui& u) {
         u.button.GetComponent<UiRect>()->pivot = {0, 1};
       }},
      {"its parent scaled",
       [](Ui& u) {
         u.panel.transform().localScale = {0.5f, 0.8f, 1};
       }},
      {"scaled itself",
       [](Ui& u) {
         u.button.transform().localScale = {1.5f, 1.5f, 1};
       }},
      {"scaled after the 3D scene moved",
       [](Ui& u) {
         Object& prop = u.world.Create("Prop");
         prop.transform().localPosition = {1, 2, 3};
         UiHit({0, 0}, Screen::size());
         u.label.transform().localScale = {0.5f, 2, 1};
       }},
      {"moved by a world setter, then scaled",
       [](Ui& u) {
         u.button.transform().SetPosition({5, 5, 5});
         UiHit({0, 0}, Screen::size());
         u.button.transform().localScale = {2, 1, 1};
       }},
      {"shown, then scaled in the same frame",
       [](Ui& u) {
         u.cover.SetActive(true);
         UiHit({0, 0}, Screen::size());
         u.cover.transform().localScale = {0.25f, 0.25f, 1};
       }},
      {"the cover shown", [](Ui& u) { u.cover.SetActive(true); }},
      {"the panel hidden", [](Ui& u) { u.panel.SetActive(false); }},
      {"the button's image switched off",
       [](Ui& u) { u.button.GetComponent<Image>()->SetEnabled(false); }},
      {"the panel's image lets hits through",
       [](Ui& u) { u.panel.GetComponent<Image>()->raycastTarget = false; }},
      {"the button no longer interactable",
       [](Ui& u) { u.button.GetComponent<Button>()->interactable = false; }},
      {"an image added to a bare object",
       [](Ui& u) {
         Object& big = MakeRect(u.world, u.group, "Big", {0.5f, 0.5f}, {500, 300});
         big.AddComponent<Image>();
       }},
      {"an image that lets hits through added to the slider",
       [](Ui& u) { u.slider.AddComponent<Image>().raycastTarget = false; }},
      {"a rect added to a bare object",
       [](Ui& u) {
         u.group.AddComponent<Image>();
         UiRect& r = u.group.AddComponent<UiRect>();
         r.sizeDelta = {50, 50};
       }},
      {"an image destroyed", [](Ui& u) { Destroy(*u.button.GetComponent<Image>()); }},
      {"an object destroyed", [](Ui& u) { Destroy(u.button); }},
      {"a bare object destroyed", [](Ui& u) { Destroy(u.group); }},
      {"reparented", [](Ui& u) { u.button.SetParent(&u.other, false); }},
      {"moved to the end of its siblings",
       [](Ui& u) {
         u.button.SetParent(&u.canvas, false);
         u.button.SetParent(&u.panel, false);
       }},
      {"the screen resized",
       [](Ui&) {
         Screen::width = 1920;
         Screen::height = 1080;
       }},
      {"the canvas's reference changed",
       [](Ui& u) {
         u.canvas.GetComponent<Canvas>()->referenceResolution = {800, 600};
       }},
      {"the canvas's match changed",
       [](Ui& u) {
         Screen::width = 1000;
         u.canvas.GetComponent<Canvas>()->matchWidthOrHeight = 1;
       }},
      {"the canvases' order swapped",
       [](Ui& u) { u.overlay.GetComponent<Canvas>()->sortOrder = -1; }},
      {"the overlay switched off",
       [](Ui& u) { u.overlay.GetComponent<Canvas>()->SetEnabled(false); }},
      {"the overlay switched off and on again",
       [](Ui& u) {
         u.overlay.GetComponent<Canvas>()->SetEnabled(false);
         UiHit({0, 0}, Screen::size());
         u.overlay.GetComponent<Canvas>()->SetEnabled(true);
       }},
      {"the overlay put inside the canvas", [](Ui& u) { u.overlay.SetParent(&u.panel, false); }},
      {"the slider moved its fill", [](Ui& u) { u.slider.GetComponent<Slider>()->SetValue(1); }},
  };
  // Points on the button (under the switched-off cover), the panel beside it (under the cover
  // too), the slider right of its fill, the badge, the other panel.
  const glm::vec2 watched[] = {{540, 360}, {660, 310}, {700, 220}, {790, 410}, {200, 150}};
  for (const Case& c : cases)
    for (const glm::vec2 w : watched) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(testing::Message() << "watching " << w.x << ", " << w.y);
      Screen::width = 1280;
      Screen::height = 720;
      {
        Ui ui;
        ExpectFresh("before", w);
        c.change(ui);
        ExpectFresh("in the same frame", w);
        ui.world.Frames(1);
        ExpectFresh("the next frame", w);
      }
      ExpectFresh("after the world went", w);
    }
  Screen::width = 1280;
  Screen::height = 720;
}

// A control asked for again, after a change that gave it another place in the tree, is found
// in its new place (the pilot and the focus ask for the same control over and over).
TEST(UiTreeTest, TheSameControlAskedAgainIsLookedUpAgain) {
  Ui ui;
  const glm::vec2 screen = Screen::size();
  UiLayout::ScreenRect(ui.button, screen);
  ui.button.SetParent(&ui.canvas, false);  // now the canvas's last child, at the canvas's centre
  const auto rect = UiLayout::ScreenRect(ui.button, screen);
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->center(), screen / 2.0f + glm::vec2(-100, 0));
  ExpectFresh("after the move");
}

// An object's rect is the one of the canvas it lies under now, asked again and again as a canvas
// comes or goes above it, it moves under another canvas or out from under any.
TEST(UiTreeTest, ARectIsOfTheCanvasAboveItNow) {
  Ui ui;
  const glm::vec2 screen = Screen::size();
  Object& loose = ui.world.Create("Loose");
  Object& item = MakeRect(ui.world, loose, "Item", {0, 0}, {100, 100}, {50, 50});
  const auto rectOf = [&](const Object& o) { return UiLayout::ScreenRect(o, screen); };
  EXPECT_FALSE(rectOf(item)) << "under no canvas";
  Canvas& made = loose.AddComponent<Canvas>();
  made.referenceResolution = {640, 360};  // twice the pixels per unit
  ASSERT_TRUE(rectOf(item)) << "a canvas added above it";
  EXPECT_EQ(rectOf(item)->min, glm::vec2(0, 0));
  EXPECT_EQ(rectOf(item)->max, glm::vec2(200, 200));
  item.SetParent(&ui.canvas, false);
  ASSERT_TRUE(rectOf(item)) << "moved under the other canvas";
  EXPECT_EQ(rectOf(item)->max, glm::vec2(100, 100));
  loose.SetParent(&ui.panel, false);
  item.SetParent(&loose, false);
  ASSERT_TRUE(rectOf(item)) << "under the canvas inside the other one: the outer one lays it out";
  EXPECT_EQ(rectOf(item)->size(), glm::vec2(100, 100));
  loose.SetParent(nullptr, false);
  ASSERT_TRUE(rectOf(item));
  EXPECT_EQ(rectOf(item)->max, glm::vec2(200, 200)) << "its own canvas again";
  Destroy(made);
  ui.world.Frames(1);
  EXPECT_FALSE(rectOf(item)) << "its canvas destroyed";
}

// Looks at the UI where its object is when it is switched off (as a held button's release
// bindings do when it goes).
class LookOnDisable : public Behaviour {
 public:
  std::vector<Object*>* seen = nullptr;  // what the hit at its centre found, each time
  void OnDisable() override {
    const glm::vec2 centre = UiLayout::ScreenRect(gameObject(), Screen::size())->center();
    seen->push_back(UiHit(centre, Screen::size()).object);
  }
};

// A control's own callbacks as its object is destroyed see the UI without it.
TEST(UiTreeTest, AnObjectGoingIsGoneForItsLastCallbacks) {
  Ui ui;
  std::vector<Object*> seen;
  ui.button.AddComponent<LookOnDisable>().seen = &seen;
  ExpectFresh("before");
  Destroy(ui.button);
  ui.world.Frames(1);
  EXPECT_EQ(seen, std::vector<Object*>{&ui.panel});
}

// A scene switched: the next scene's canvas is laid out, not the last one's.
TEST(UiTreeTest, AnotherWorldsCanvasIsItsOwn) {
  for (int i = 0; i < 3; ++i) {
    Ui ui;
    ui.panel.GetComponent<UiRect>()->anchoredPosition = glm::vec2(40.0f * i, 0);
    ExpectFresh("world " + std::to_string(i));
  }
}

}  // namespace
}  // namespace engine
